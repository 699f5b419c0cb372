/*
 * Shows the capture settings on a property page and carries the user's changes back to the models.
 * Mode, delays and check boxes are written by their own handlers, while the hot keys gather in
 * m_pending, which OnInitDialog fills from the settings. ValidateHotkeys alone moves them on to
 * the settings, and it runs both when the page loses activation and when the sheet is cancelled.
 * UpdateControls goes the other way, from the models and m_pending to the controls, so handlers
 * call it to undo an entry that was refused. A source model must be bound before the page is
 * initialised.
 */
#include "CKeldraGeneralOptionsPrpPg.h"

#include <commctrl.h>

#include "CKeldraSourceStreamModel.h"
#include "CKeldraStreamModeOptionsProxy.h"
#include "CPropertySheet.h"
#include "CVxStringDepository.h"
#include "CWaitCursor.h"
#include "CWinApp.h"
#include "IKeldraHotkeySheet.h"
#include "KeldraDialogsResources.h"
#include "KeldraOptionCombo.h"
#include "KeldraOptionErrors.h"
#include "KeldraTimeParts.h"
#include "KeldraCaptureRules.h"

namespace {

enum GeneralText
{
    GeneralF12ReservedText = 0,
    GeneralHotkeyTakenText = 1
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const CVxStringDepository& GeneralTexts()
{
    static const CVxStringDepository texts = {
        {GeneralF12ReservedText,
         "The F12 key is reserved for use by Windows debugger at all times. Please select another hot key."},
        {GeneralHotkeyTakenText, "Hot key is already selected, please select another hot key."},
    };
    return texts;
}

void ShowGeneralError(int text)
{
    AfxMessageBox(GeneralTexts().GetString(text), MB_OK | MB_ICONERROR);
}

// Indexed by Hotkey, so the order must match the enum; otherwise a key would be shown in, and read
// from, another key's control.
const int kHotkeyControls[CKeldraGeneralOptionsPrpPg::HotkeyCount] = {
    IDC_KELDRA_GENERAL_START_STOP_HOTKEY, IDC_KELDRA_GENERAL_PAUSE_RESUME_HOTKEY, IDC_KELDRA_GENERAL_NEXT_FRAME_HOTKEY};

// The hot keys that may not be equal, in the order they are compared; the first one of a pair that
// collides is cleared.
const CKeldraGeneralOptionsPrpPg::Hotkey kComparedPairs[][2] = {
    {CKeldraGeneralOptionsPrpPg::NextFrameHotkey, CKeldraGeneralOptionsPrpPg::StartStopHotkey},
    {CKeldraGeneralOptionsPrpPg::NextFrameHotkey, CKeldraGeneralOptionsPrpPg::PauseResumeHotkey},
    {CKeldraGeneralOptionsPrpPg::PauseResumeHotkey, CKeldraGeneralOptionsPrpPg::StartStopHotkey},
};
// The order in which the sheet is asked about the page's keys.
const CKeldraGeneralOptionsPrpPg::Hotkey kAskedHotkeys[] = {CKeldraGeneralOptionsPrpPg::NextFrameHotkey,
                                                            CKeldraGeneralOptionsPrpPg::PauseResumeHotkey,
                                                            CKeldraGeneralOptionsPrpPg::StartStopHotkey};

bool IsEmptyHotkey(const CKeldraGeneralOptionsPrpPg::PendingHotkey& hotkey)
{
    return hotkey.key == 0 && hotkey.modifiers == 0;
}

// Testing only a for emptiness is enough, because by then b is known to be equal. Two controls
// holding {0x78, 2} collide, while two unassigned ones holding {0, 0} do not.
bool HotkeysCollide(const CKeldraGeneralOptionsPrpPg::PendingHotkey& a,
                    const CKeldraGeneralOptionsPrpPg::PendingHotkey& b)
{
    return a.key == b.key && a.modifiers == b.modifiers && !IsEmptyHotkey(a);
}

void ShowTimeEntry(CVxTimeMaskEdit& edit, double seconds)
{
    const KeldraTimeParts parts = TimePartsOfSeconds(seconds);
    edit.SetTime(parts.hours, parts.minutes, parts.seconds, parts.tenths);
}

double ReadTimeEntry(CVxTimeMaskEdit& edit)
{
    // A part that GetTime leaves unwritten counts as zero.
    KeldraTimeParts parts = {0, 0, 0, 0};
    edit.GetTime(&parts.hours, &parts.minutes, &parts.seconds, &parts.tenths);
    return SecondsOfTimeParts(parts);
}

} // namespace

// The hot-key controls report a change with EN_CHANGE, as edit controls do, hence ON_EN_CHANGE for
// them.
BEGIN_MESSAGE_MAP(CKeldraGeneralOptionsPrpPg, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_KELDRA_GENERAL_MODE, OnModeChanged)
    ON_BN_CLICKED(IDC_KELDRA_GENERAL_BEEP, OnBeep)
    ON_BN_CLICKED(IDC_KELDRA_GENERAL_MINIMIZE, OnMinimize)
    ON_BN_CLICKED(IDC_KELDRA_GENERAL_ACTIVATE, OnActivate)
    ON_BN_CLICKED(IDC_KELDRA_GENERAL_REPORT, OnReport)
    ON_BN_CLICKED(IDC_KELDRA_GENERAL_WAIT, OnWait)
    ON_NOTIFY(CVxTimeMaskEdit::kEditEndedCode, IDC_KELDRA_GENERAL_START_DELAY, OnStartDelayEnded)
    ON_NOTIFY(CVxTimeMaskEdit::kEditEndedCode, IDC_KELDRA_GENERAL_FRAME_DELAY, OnFrameDelayEnded)
    ON_EN_CHANGE(IDC_KELDRA_GENERAL_START_STOP_HOTKEY, OnStartStopHotkeyChanged)
    ON_EN_CHANGE(IDC_KELDRA_GENERAL_PAUSE_RESUME_HOTKEY, OnPauseResumeHotkeyChanged)
    ON_EN_CHANGE(IDC_KELDRA_GENERAL_NEXT_FRAME_HOTKEY, OnNextFrameHotkeyChanged)
END_MESSAGE_MAP()

CKeldraGeneralOptionsPrpPg::CKeldraGeneralOptionsPrpPg() : CPropertyPage(IDD_KELDRA_GENERAL_OPTIONS), m_pending()
{
}

// Asks the model's services on each call instead of keeping a reference in the page. Callers use
// the result at once without a null test, so the services have to supply a settings model.
RefPtr<CKeldraAppSettingsModel> CKeldraGeneralOptionsPrpPg::Settings() const
{
    RefPtr<CKeldraAppSettingsModel> settings;
    GetModel()->GetServices().GetSettingsModel(settings);
    return settings;
}

BOOL CKeldraGeneralOptionsPrpPg::OnInitDialog()
{
    CWaitCursor wait;
    CPropertyPage::OnInitDialog();
    // Only the frame delay gets a fraction digit here, since the start delay is cut to whole
    // seconds when it is stored.
    m_frameDelay.SetFractionDigits(1);
    m_startDelay.SubclassDlgItem(IDC_KELDRA_GENERAL_START_DELAY, this);
    m_frameDelay.SubclassDlgItem(IDC_KELDRA_GENERAL_FRAME_DELAY, this);
    RefPtr<CKeldraAppSettingsModel> settings = Settings();
    m_pending[StartStopHotkey] = {settings->GetStartStopHotkeyKey(), settings->GetStartStopHotkeyModifiers()};
    m_pending[PauseResumeHotkey] = {settings->GetPauseResumeHotkeyKey(), settings->GetPauseResumeHotkeyModifiers()};
    m_pending[NextFrameHotkey] = {settings->GetCaptureFrameHotkeyKey(), settings->GetCaptureFrameHotkeyModifiers()};
    FillOptionCombo(GetDlgItem(IDC_KELDRA_GENERAL_MODE)->GetSafeHwnd(), *GetModel()->GetStreamModeOptionsProxy());
    // Comes last because it reads m_pending and needs the filled combo box and the subclassed time
    // fields.
    UpdateControls();
    return TRUE;
}

void CKeldraGeneralOptionsPrpPg::UpdateControls()
{
    SelectOptionComboItem(GetDlgItem(IDC_KELDRA_GENERAL_MODE)->GetSafeHwnd(), *GetModel()->GetStreamModeOptionsProxy());
    // HKM_SETHOTKEY wants the virtual key in the low byte and the modifiers in the high byte: key
    // 0x78 with modifiers 2 is sent as 0x0278.
    for (int i = 0; i < HotkeyCount; ++i)
        GetDlgItem(kHotkeyControls[i])->SendMessage(HKM_SETHOTKEY, MAKEWORD(m_pending[i].key, m_pending[i].modifiers));

    RefPtr<CKeldraSourceStreamModel> stream = GetModel()->GetStreamModel();
    const int mode = stream->GetCaptureMode();
    // Disabling the control does not drop its key: the next-frame key stays in m_pending and is
    // still compared and written in the other modes.
    GetDlgItem(IDC_KELDRA_GENERAL_NEXT_FRAME_HOTKEY)->EnableWindow(mode == KeldraManualMode);
    ShowTimeEntry(m_frameDelay, stream->GetFrameDelay());
    m_frameDelay.EnableWindow(mode == KeldraTimeDelayMode);

    RefPtr<CKeldraAppSettingsModel> settings = Settings();
    ShowTimeEntry(m_startDelay, settings->GetStartDelay());
    m_startDelay.EnableWindow(settings->GetWaitBeforeCapture());
    CheckDlgButton(IDC_KELDRA_GENERAL_BEEP, settings->GetBeepOnStartStop() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_KELDRA_GENERAL_MINIMIZE, settings->GetMinimizeOnCaptureStart() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_KELDRA_GENERAL_REPORT, settings->GetShowCapturingReport() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_KELDRA_GENERAL_ACTIVATE, settings->GetActivateAfterCapture() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_KELDRA_GENERAL_WAIT, settings->GetWaitBeforeCapture() ? BST_CHECKED : BST_UNCHECKED);
}

void CKeldraGeneralOptionsPrpPg::OnModeChanged()
{
    try
    {
        WriteOptionComboChoice(GetDlgItem(IDC_KELDRA_GENERAL_MODE)->GetSafeHwnd(),
                               *GetModel()->GetStreamModeOptionsProxy());
    }
    catch (const CVxException& error)
    {
        ShowOptionError(error, true);
    }
    // Needed on both paths: after a success it enables the controls that suit the new mode, after
    // a refusal it puts the combo box back to the model's choice.
    UpdateControls();
}

// Takes the setter as a member pointer so that all the check boxes share one error path. The
// caller is not told of a refusal; it can only look at the box again.
void CKeldraGeneralOptionsPrpPg::WriteFlag(int id, void (CKeldraAppSettingsModel::*setter)(BOOL))
{
    try
    {
        ((*Settings()).*setter)(IsDlgButtonChecked(id) == BST_CHECKED);
    }
    catch (const CVxException& error)
    {
        ShowOptionError(error, true);
        UpdateControls();
    }
}

void CKeldraGeneralOptionsPrpPg::OnBeep()
{
    WriteFlag(IDC_KELDRA_GENERAL_BEEP, &CKeldraAppSettingsModel::SetBeepOnStartStop);
}

void CKeldraGeneralOptionsPrpPg::OnMinimize()
{
    WriteFlag(IDC_KELDRA_GENERAL_MINIMIZE, &CKeldraAppSettingsModel::SetMinimizeOnCaptureStart);
}

void CKeldraGeneralOptionsPrpPg::OnActivate()
{
    WriteFlag(IDC_KELDRA_GENERAL_ACTIVATE, &CKeldraAppSettingsModel::SetActivateAfterCapture);
}

void CKeldraGeneralOptionsPrpPg::OnReport()
{
    WriteFlag(IDC_KELDRA_GENERAL_REPORT, &CKeldraAppSettingsModel::SetShowCapturingReport);
}

void CKeldraGeneralOptionsPrpPg::OnWait()
{
    WriteFlag(IDC_KELDRA_GENERAL_WAIT, &CKeldraAppSettingsModel::SetWaitBeforeCapture);
    // Reads the box again rather than assuming success: if the setter refused, WriteFlag has
    // already restored the box, and the delay field then follows the restored state.
    m_startDelay.EnableWindow(IsDlgButtonChecked(IDC_KELDRA_GENERAL_WAIT) == BST_CHECKED);
}

void CKeldraGeneralOptionsPrpPg::OnStartDelayEnded(NMHDR*, LRESULT* pResult)
{
    // The cast cuts towards zero, so an entry of 5.9 seconds is stored as 5.
    Settings()->SetStartDelay(static_cast<int>(ReadTimeEntry(m_startDelay)));
    *pResult = 0;
}

void CKeldraGeneralOptionsPrpPg::OnFrameDelayEnded(NMHDR*, LRESULT* pResult)
{
    GetModel()->GetStreamModel()->SetFrameDelay(ReadTimeEntry(m_frameDelay));
    *pResult = 0;
}

void CKeldraGeneralOptionsPrpPg::OnStartStopHotkeyChanged()
{
    OnHotkeyChanged(StartStopHotkey);
}

void CKeldraGeneralOptionsPrpPg::OnPauseResumeHotkeyChanged()
{
    OnHotkeyChanged(PauseResumeHotkey);
}

void CKeldraGeneralOptionsPrpPg::OnNextFrameHotkeyChanged()
{
    OnHotkeyChanged(NextFrameHotkey);
}

// Takes the new combination into m_pending only; collisions are left to ValidateHotkeys, so a
// temporary duplicate is allowed while the user is still editing.
void CKeldraGeneralOptionsPrpPg::OnHotkeyChanged(Hotkey which)
{
    const WORD hotkey = static_cast<WORD>(GetDlgItem(kHotkeyControls[which])->SendMessage(HKM_GETHOTKEY));
    // Only the key byte is compared, so F12 is refused with any modifiers. m_pending is not
    // touched on this path, which is why UpdateControls brings the previous key back.
    if (LOBYTE(hotkey) == VK_F12)
    {
        // The next-frame control shows its key again before the box, the others after it.
        if (which == NextFrameHotkey)
            UpdateControls();
        ShowGeneralError(GeneralF12ReservedText);
        if (which != NextFrameHotkey)
            UpdateControls();
        return;
    }
    m_pending[which] = {LOBYTE(hotkey), HIBYTE(hotkey)};
}

BOOL CKeldraGeneralOptionsPrpPg::OnKillActive()
{
    return ValidateHotkeys() && CPropertyPage::OnKillActive();
}

// Cancelling does not discard the hot keys: they are validated and written as on leaving the page,
// and a collision keeps the sheet open.
BOOL CKeldraGeneralOptionsPrpPg::OnQueryCancel()
{
    return ValidateHotkeys() && CPropertyPage::OnQueryCancel();
}

// Works in a fixed order: tidy the entries, compare them with each other, ask the sheet, then
// write. The first refusal ends the run, so one call clears at most one key and a further
// collision shows up on the next attempt.
BOOL CKeldraGeneralOptionsPrpPg::ValidateHotkeys()
{
    // Modifiers alone make no hot key.
    for (PendingHotkey& pending : m_pending)
    {
        if (pending.key == 0 && pending.modifiers != 0)
        {
            // Turns {0, 2} into {0, 0}, which counts as unassigned in the comparison below.
            pending.modifiers = 0;
            UpdateControls();
        }
    }
    int refused = -1;
    for (const auto& pair : kComparedPairs)
    {
        if (HotkeysCollide(m_pending[pair[0]], m_pending[pair[1]]))
        {
            // With all three keys equal, the first call clears next-frame, the second clears
            // pause/resume, and start/stop survives.
            refused = pair[0];
            break;
        }
    }
    // The sheet is asked only if the page's own keys do not collide, and asking stops at the first
    // refusal. Unassigned keys are asked about too.
    for (int i = 0; refused < 0 && m_sheet && i < HotkeyCount; ++i)
    {
        const PendingHotkey& asked = m_pending[kAskedHotkeys[i]];
        if (!m_sheet->IsHotkeyUnique(this, asked.key, asked.modifiers))
            refused = kAskedHotkeys[i];
    }
    if (refused >= 0)
    {
        CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(GetParent());
        // The page is brought forward before the message and the focus change, so that the user
        // sees the control they concern. Under a parent that is not a property sheet this step is
        // skipped.
        if (sheet && sheet->GetActivePage() != this)
            sheet->SetActivePage(this);
        ShowGeneralError(GeneralHotkeyTakenText);
        m_pending[refused] = {0, 0};
        UpdateControls();
        GetDlgItem(kHotkeyControls[refused])->SetFocus();
        return FALSE;
    }
    try
    {
        RefPtr<CKeldraAppSettingsModel> settings = Settings();
        settings->SetStartStopHotkey(m_pending[StartStopHotkey].key, m_pending[StartStopHotkey].modifiers);
        settings->SetPauseResumeHotkey(m_pending[PauseResumeHotkey].key, m_pending[PauseResumeHotkey].modifiers);
        settings->SetCaptureFrameHotkey(m_pending[NextFrameHotkey].key, m_pending[NextFrameHotkey].modifiers);
    }
    catch (const CVxException& error)
    {
        ShowOptionError(error, true);
        // m_pending keeps the entries, so the user can change them and try again.
        return FALSE;
    }
    return TRUE;
}
