/*
 * Puts the four option pages into one sheet and decides whether a hot key proposed on one page
 * clashes with another page. The drawing options are passed in at construction, while the source
 * model is bound later through SetSourceModel. The General and Drawing pages are given the sheet
 * so that they can call IsHotkeyUnique.
 */
#include "CKeldraCaptureSettingsPrpSht.h"

#include "CVxStringDepository.h"

namespace {

enum CaptureSheetText
{
    CaptureSheetCloseText = 0
};

const CVxStringDepository& CaptureSheetTexts()
{
    static const CVxStringDepository texts = {{CaptureSheetCloseText, "&Close"}};
    return texts;
}

const char kCaptureSheetCaption[] = "Capture Options";

bool SameHotkey(WORD key, WORD modifiers, WORD otherKey, WORD otherModifiers)
{
    return key == otherKey && modifiers == otherModifiers;
}

} // namespace

BEGIN_MESSAGE_MAP(CKeldraCaptureSettingsPrpSht, CPropertySheet)
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
END_MESSAGE_MAP()

CKeldraCaptureSettingsPrpSht::CKeldraCaptureSettingsPrpSht(CKeldraAppDrawingOptionsModel& drawing, CWnd* pParentWnd)
    : CPropertySheet(kCaptureSheetCaption, pParentWnd), m_drawingPage(drawing)
{
    // The flags are read when the sheet's window is created, so they have to be set before it
    // opens.
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    AddPage(&m_generalPage);
    AddPage(&m_compressorsPage);
    AddPage(&m_audioPage);
    AddPage(&m_drawingPage);
    m_generalPage.SetHotkeySheet(this);
    m_drawingPage.SetHotkeySheet(this);
}

void CKeldraCaptureSettingsPrpSht::SetSourceModel(CKeldraSourceModel* model)
{
    m_generalPage.SetModel(model);
    m_compressorsPage.SetModel(model);
    m_audioPage.SetModel(model);
}

BOOL CKeldraCaptureSettingsPrpSht::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    // With OK hidden, the Cancel button is the one that closes the sheet, hence its new text.
    if (CWnd* close = GetDlgItem(IDCANCEL))
        close->SetWindowText(CaptureSheetTexts().GetString(CaptureSheetCloseText));
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->ShowWindow(SW_HIDE);
    CenterWindow();
    return TRUE;
}

LRESULT CKeldraCaptureSettingsPrpSht::OnContextMenu(WPARAM, LPARAM)
{
    // Answering without calling the base class suppresses the sheet's context menu.
    return 0;
}

BOOL CKeldraCaptureSettingsPrpSht::IsHotkeyUnique(CPropertyPage* page, WORD key, WORD modifiers)
{
    // Key 0 with modifiers 0 means no hot key, which several commands may share.
    if (key == 0 && modifiers == 0)
        return TRUE;
    // A key clashes only if both parts match: with a drawing key of 0x78 and modifiers 2, the
    // General page is refused 0x78 with 2 but may take 0x78 with 0.
    if (page != &m_drawingPage &&
        SameHotkey(key, modifiers, m_drawingPage.GetHotkeyKey(), m_drawingPage.GetHotkeyModifiers()))
        return FALSE;
    // The General page's own keys are not compared with its proposal here; the loop below serves
    // the other pages.
    if (page == &m_generalPage)
        return TRUE;
    for (int i = 0; i < CKeldraGeneralOptionsPrpPg::HotkeyCount; ++i)
    {
        const CKeldraGeneralOptionsPrpPg::PendingHotkey held =
            m_generalPage.GetPendingHotkey(static_cast<CKeldraGeneralOptionsPrpPg::Hotkey>(i));
        if (SameHotkey(key, modifiers, held.key, held.modifiers))
            return FALSE;
    }
    return TRUE;
}
