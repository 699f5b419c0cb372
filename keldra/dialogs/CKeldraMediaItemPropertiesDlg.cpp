/*
 * Lets the user reserve space for an item's file or empty it, with the size and free space kept
 * current by a timer. OnInitDialog replaces a placeholder control with the size entry, proposes a
 * size and starts the timer, which OnDestroy stops. OnAllocate and OnReset both go through Confirm
 * and then RunFileOperation, which refreshes the figures whether the operation succeeds or throws.
 */
#include "CKeldraMediaItemPropertiesDlg.h"

#include "CVxException.h"
#include "CWinApp.h"
#include "CWaitCursor.h"
#include "KeldraDialogHelp.h"
#include "KeldraDialogsResources.h"
#include "SECFileSystem.h"
#include "VxFormatting.h"

namespace {

// Indexed by TextId without a range check, so the order must match the enum.
const char* const kTexts[] = {
    "Failed to allocate file.",
    "Failed to reset file.",
    "Please set allocation size to proper value.",
    "This operation will remove all the video/audio contents of the current file.\nAre you sure you want to "
    "continue?",
};

const ULONGLONG kMegabyte = 1024 * 1024;

} // namespace

const char* CKeldraMediaItemPropertiesDlg::Text(TextId id)
{
    return kTexts[id];
}

BEGIN_MESSAGE_MAP(CKeldraMediaItemPropertiesDlg, CDialog)
    ON_BN_CLICKED(IDC_KELDRA_SPEEDUP_ALLOCATE, OnAllocate)
    ON_BN_CLICKED(IDC_KELDRA_SPEEDUP_RESET, OnReset)
    ON_BN_CLICKED(IDC_KELDRA_HELP, OnHelp)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKeldraMediaItemPropertiesDlg::CKeldraMediaItemPropertiesDlg(CWnd* pParent)
    : CDialog(IDD_KELDRA_SPEEDUP, pParent), m_size(kMinMegabytes, kMaxMegabytes, kMinMegabytes)
{
}

// The division drops a partial megabyte before the limits apply: 0 bytes gives 1, 5.5 MB gives 5,
// and 3 GB gives 3072, which becomes 1024. The limits are compared in 64 bits, so the final cast
// cannot overflow.
int CKeldraMediaItemPropertiesDlg::InitialMegabytes(ULONGLONG fileBytes)
{
    const ULONGLONG megabytes = fileBytes / kMegabyte;
    if (megabytes < static_cast<ULONGLONG>(kMinMegabytes))
        return kMinMegabytes;
    if (megabytes > static_cast<ULONGLONG>(kMaxMegabytes))
        return kMaxMegabytes;
    return static_cast<int>(megabytes);
}

BOOL CKeldraMediaItemPropertiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!HasModel())
        throw CVxException("");
    // Set on every opening, so a dialog object shown a second time asks again.
    m_confirmPending = TRUE;
    // The value entry takes the place the template keeps for it.
    CWnd* place = GetDlgItem(IDC_KELDRA_SPEEDUP_SIZE);
    CRect rect;
    place->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The rectangle has to be read before this, and the placeholder must go before Create because
    // the new control takes over its id.
    place->DestroyWindow();
    if (!m_size.Create(this, rect, "", IDC_KELDRA_SPEEDUP_SIZE, CVxValueCombo::kNotifyOnRelease))
        throw CVxException("");
    m_size.SetRange(kMinMegabytes, kMaxMegabytes);
    m_size.SetValue(InitialMegabytes(GetModel()->GetFileSize()));
    if (m_timer)
        KillTimer(m_timer);
    ShowFigures();
    m_timer = SetTimer(kRefreshTimer, kRefreshPeriodMs);
    return TRUE;
}

void CKeldraMediaItemPropertiesDlg::ShowFigures()
{
    CKeldraItemModel* item = GetModel();
    SetDlgItemText(IDC_KELDRA_SPEEDUP_FILE_SIZE, FormatByteSize(static_cast<std::int64_t>(item->GetFileSize())));
    ULONGLONG freeBytes = 0;
    SECFileSystem().GetFreeDiskSpace(item->GetFullPath(), freeBytes);
    SetDlgItemText(IDC_KELDRA_SPEEDUP_FREE_SPACE, FormatByteSize(static_cast<std::int64_t>(freeBytes)));
}

void CKeldraMediaItemPropertiesDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRefreshTimer && HasModel())
        ShowFigures();
}

void CKeldraMediaItemPropertiesDlg::OnDestroy()
{
    if (m_timer)
        KillTimer(m_timer);
    m_timer = 0;
    Default();
}

BOOL CKeldraMediaItemPropertiesDlg::Confirm()
{
    if (!m_confirmPending)
        return TRUE;
    // The whole 64-bit size: a file of exactly 4 GB is not empty.
    if (GetModel()->GetFileSize() != 0 && AfxMessageBox(Text(TextConfirm), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    // Reached for an empty file too, so contents this dialog allocates are later replaced without
    // a question. A refusal returns earlier and leaves the question pending.
    m_confirmPending = FALSE;
    return TRUE;
}

template <class Operation>
void CKeldraMediaItemPropertiesDlg::RunFileOperation(Operation operation, TextId fallback)
{
    try
    {
        // Declared inside the try block so that it is destroyed before a handler shows its message
        // box.
        CWaitCursor wait;
        operation(*GetModel());
        ShowFigures();
    }
    catch (const CVxException& error)
    {
        // Refreshed before the modal box, so the dialog behind it already shows what the failed
        // operation left.
        ShowFigures();
        AfxMessageBox(*error.GetText() ? error.GetText() : Text(fallback), MB_OK | MB_ICONERROR);
    }
    catch (...)
    {
        ShowFigures();
        AfxMessageBox(Text(fallback), MB_OK | MB_ICONERROR);
    }
}

void CKeldraMediaItemPropertiesDlg::OnAllocate()
{
    const int megabytes = m_size.GetValue();
    // Checked before Confirm, so a bad size does not use up the one-time question.
    if (megabytes < kMinMegabytes)
    {
        AfxMessageBox(Text(TextBadSize), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!Confirm())
        return;
    RunFileOperation([megabytes](CKeldraItemModel& item) { item.PreallocateFile(megabytes); }, TextAllocateFailed);
}

void CKeldraMediaItemPropertiesDlg::OnReset()
{
    if (!Confirm())
        return;
    RunFileOperation([](CKeldraItemModel& item) { item.ResetFile(); }, TextResetFailed);
}

void CKeldraMediaItemPropertiesDlg::OnHelp()
{
    ShowDialogHelp(IDD_KELDRA_SPEEDUP);
}
