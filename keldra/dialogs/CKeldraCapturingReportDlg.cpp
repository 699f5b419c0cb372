/*
 * Turns a caller's recording record into display strings and carries out the report's buttons.
 * OnInitDialog fills the string members, then a single UpdateData(FALSE) sends them through
 * DoDataExchange to the controls. The record is shared rather than copied: filling the figures may
 * lower the realised rate in it, and the frame-rate button later reads that lowered value.
 * SetReportInfo has to run before the dialog is shown; otherwise the figures read "N/A" and both
 * action buttons are disabled.
 */
#include "CKeldraCapturingReportDlg.h"

#include "CDataExchange.h"
#include "CKeldraAppSettingsModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "CVxStringDepository.h"
#include "CWinApp.h"
#include "IKeldraAppServices.h"
#include "KeldraDialogHelp.h"
#include "KeldraDialogsResources.h"
#include "VxFormatting.h"

namespace {

enum ReportText
{
    NotAvailableText = 0,
    NoteText = 1,
    FramesText = 2,
    FileNotFoundText = 3,
    CannotPlayText = 4
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const CVxStringDepository& ReportTexts()
{
    static const CVxStringDepository texts = {
        {NotAvailableText, "N/A"},
        {NoteText, "There might be a difference between the target capture frame rate and the realized frame rate. "
                   "The difference (if any) is caused by the speed of the computer, the speed of graphics card, the "
                   "speed of the compressors and the size of the video being captured."},
        {FramesText, " frames"},
        {FileNotFoundText, "File not found."},
        {CannotPlayText, "Can't play file.\nFile may be invalid, corrupted, or the required codecs is not installed."},
    };
    return texts;
}

// Time-delay and manual recordings have no meaningful realised rate.
bool IsFrameByFrameMode(int startMode)
{
    return startMode == 4 || startMode == 5 || startMode == 7 || startMode == 8;
}

CString FrameCount(int frames)
{
    // A negative count is shown as 0. Cast directly to the unsigned type, -1 would become
    // 18446744073709551615.
    return FormatThousands(static_cast<std::uint64_t>(frames < 0 ? 0 : frames)) + ReportTexts().GetString(FramesText);
}

void ShowError(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

} // namespace

BEGIN_MESSAGE_MAP(CKeldraCapturingReportDlg, CDialog)
    ON_BN_CLICKED(IDC_KELDRA_REPORT_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_KELDRA_REPORT_SET_TARGET_RATE, OnSetTargetFrameRate)
    ON_BN_CLICKED(IDC_KELDRA_HELP, OnHelp)
END_MESSAGE_MAP()

CKeldraCapturingReportDlg::CKeldraCapturingReportDlg(IKeldraAppServices& services, CWnd* pParent)
    : CDialog(IDD_KELDRA_CAPTURINGREPORT, pParent), m_services(services)
{
}

void CKeldraCapturingReportDlg::SetReportInfo(CAPTURINGREPORTINFO* info)
{
    if (info == nullptr)
        throw CVxInvalidArgumentException("");
    // Only the pointer is kept, so later changes to the record through this dialog are seen by the
    // caller.
    m_info = info;
}

void CKeldraCapturingReportDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_KELDRA_REPORT_FILE, m_file);
    DDX_Text(pDX, IDC_KELDRA_REPORT_SIZE, m_size);
    DDX_Text(pDX, IDC_KELDRA_REPORT_DATA_RATE, m_dataRate);
    DDX_Text(pDX, IDC_KELDRA_REPORT_FRAMES, m_frames);
    DDX_Text(pDX, IDC_KELDRA_REPORT_DROPPED, m_dropped);
    DDX_Text(pDX, IDC_KELDRA_REPORT_ELAPSED, m_elapsed);
    DDX_Text(pDX, IDC_KELDRA_REPORT_TARGET_RATE, m_targetRate);
    DDX_Text(pDX, IDC_KELDRA_REPORT_REALISED_RATE, m_realisedRate);
    DDX_Text(pDX, IDC_KELDRA_REPORT_NOTE, m_note);
}

BOOL CKeldraCapturingReportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_info == nullptr)
        ShowNotAvailable();
    else
        FillFigures();
    // The note is shown whether or not there is a record.
    m_note = ReportTexts().GetString(NoteText);
    UpdateData(FALSE);
    return TRUE;
}

void CKeldraCapturingReportDlg::ShowNotAvailable()
{
    GetDlgItem(IDC_KELDRA_REPORT_PLAY)->EnableWindow(FALSE);
    GetDlgItem(IDC_KELDRA_REPORT_SET_TARGET_RATE)->EnableWindow(FALSE);
    const CString na = ReportTexts().GetString(NotAvailableText);
    m_file = m_size = m_dataRate = m_frames = m_dropped = m_elapsed = m_targetRate = m_realisedRate = na;
}

void CKeldraCapturingReportDlg::FillFigures()
{
    // A reference, so the cap below is written into the caller's record and still holds when
    // OnSetTargetFrameRate reads it.
    CAPTURINGREPORTINFO& info = *m_info;
    // A machine that kept up cannot have done better than it was asked to.
    if (info.targetRate < info.realisedRate)
        info.realisedRate = info.targetRate;
    m_file = info.file.IsEmpty() ? ReportTexts().GetString(NotAvailableText) : info.file;
    m_frames = FrameCount(info.frames);
    m_dropped = FrameCount(info.dropped);
    // A recording of size 0 has nothing to play.
    GetDlgItem(IDC_KELDRA_REPORT_PLAY)->EnableWindow(info.size != 0);
    m_size = FormatByteSize(static_cast<std::int64_t>(info.size));
    m_targetRate = FormatFrameRate(info.targetRate);
    m_realisedRate = FormatFrameRate(info.realisedRate);
    // After the cap above, a realised rate that differs from the target is a lower one. With a
    // target of 15000 and a realised rate of 12500 the button is enabled; with 15000 for both
    // there is nothing to change and it stays disabled.
    const bool canSetRate = !IsFrameByFrameMode(info.startMode) && HasModel() && info.realisedRate > 0 &&
                            info.realisedRate != info.targetRate;
    GetDlgItem(IDC_KELDRA_REPORT_SET_TARGET_RATE)->EnableWindow(canSetRate);
    m_elapsed = FormatDuration(info.durationMs);
    m_dataRate = FormatBitRate(info.videoBitRate);
}

void CKeldraCapturingReportDlg::OnSetTargetFrameRate()
{
    // Repeats the conditions that would make the call below fail or pass on a useless rate. The
    // record holds thousandths of a frame per second, so 12500 reaches the model as 12.5.
    if (!HasModel() || m_info == nullptr || m_info->realisedRate <= 0)
        return;
    // A refusal of the filter goes on to the code that opened the report.
    GetModel()->GetScreenCaptureModel()->SetCaptureFrameRate(static_cast<float>(m_info->realisedRate * 0.001));
    // Reached only when the model took the rate; if the setter throws, the button stays enabled.
    GetDlgItem(IDC_KELDRA_REPORT_SET_TARGET_RATE)->EnableWindow(FALSE);
}

void CKeldraCapturingReportDlg::OnPlay()
{
    if (m_info == nullptr || m_info->file.IsEmpty())
        return;
    // Unlike the frame-rate button, a failure to play ends here and the report stays open.
    try
    {
        PlayFile();
    }
    catch (const CVxException& e)
    {
        // An exception with an empty text is dropped silently, which avoids an empty message box.
        if (e.GetText()[0] != '\0')
            ShowError(e.GetText());
    }
}

void CKeldraCapturingReportDlg::PlayFile()
{
    // Checked first so that a moved or deleted file gets its own message instead of the general
    // one about codecs below.
    if (!CVxFileUtility().FileExists(m_info->file))
    {
        ShowError(ReportTexts().GetString(FileNotFoundText));
        return;
    }
    RefPtr<CKeldraAppSettingsModel> settings;
    m_services.GetSettingsModel(settings);
    if (!m_services.PlayFile(this, m_info->file, settings->GetPlayWholeScreen()))
        ShowError(ReportTexts().GetString(CannotPlayText));
}

void CKeldraCapturingReportDlg::OnHelp()
{
    ShowDialogHelp(IDD_KELDRA_CAPTURINGREPORT);
}
