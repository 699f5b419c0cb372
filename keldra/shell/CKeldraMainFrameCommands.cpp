// The frame's menu and tool-bar commands: the worklist commands through the application's command
// state, the capture control commands on the source model, the preview, source and view commands,
// and the rules that enable, tick and name them. No failure leaves a handler: each is shown in an
// error box and the program goes on.
#include "CKeldraMainFrame.h"

#include "CCmdUI.h"
#include "CKeldraApp.h"
#include "CKeldraSourceAreaOptionsDlg.h"
#include "CKeldraSourceOptionsDlg.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CMMConcatenateFilesDlg.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "CWaitCursor.h"
#include "KeldraCaptureOptions.h"
#include "KeldraFrameErrorBox.h"
#include "KeldraShellResources.h"
#include "KeldraStartFailure.h"
#include "VxHotKeys.h"
#include "KeldraCaptureRules.h"

namespace {

// Larger capture areas make the preview slow the machine down.
const LONGLONG kLargeCaptureArea = 245759;

// A worklist command: what it runs on the command state, its enable test, its failure text and
// whether a user cancel ends it silently and an exception's own text is shown.
struct WorklistCommand
{
    UINT id;
    // A plain function pointer, which the capture-less lambdas in the table convert to. Each
    // lambda fixes the arguments of its call, so commands with different signatures share one row
    // type.
    void (*run)(CKeldraAppState& state);
    // Pointer to the member function that answers whether the command is available;
    // OnUpdateWorklistCommand calls it on the current state.
    BOOL (CKeldraAppState::*test)();
    KeldraFrameTextId failure;
    bool cancelSilent;
    bool ownText;
};

// One row serves both the handler and the enable rule of a command, matched by id. An id without a
// row does nothing when invoked and shows disabled. The two flags are independent: the export row
// has both false, so a cancelled export still shows its failure text, without the exception's own
// text.
const WorklistCommand kWorklistCommands[] = {
    {ID_KELDRA_NEW_VIDEO_RECORDING, [](CKeldraAppState& s) { s.NewVideoRecording(); },
     &CKeldraAppState::CanNewVideoRecording, FrameTextLoadWorklistFailedShort, false, true},
    {ID_KELDRA_ADD_EXISTING_VIDEOS, [](CKeldraAppState& s) { s.AddExistingVideos(); },
     &CKeldraAppState::CanAddExistingVideos, FrameTextLoadWorklistFailedShort, false, true},
    {ID_KELDRA_NEW_WORKLIST, [](CKeldraAppState& s) { s.NewWorklist(); }, &CKeldraAppState::CanNewWorklist,
     FrameTextCreateWorklistFailed, true, true},
    {ID_KELDRA_OPEN_WORKLIST, [](CKeldraAppState& s) { s.OpenWorklist(CString()); }, &CKeldraAppState::CanOpenWorklist,
     FrameTextLoadWorklistFailedShort, true, true},
    {ID_KELDRA_SAVE_WORKLIST, [](CKeldraAppState& s) { s.SaveWorklist(); }, &CKeldraAppState::CanSaveWorklist,
     FrameTextSaveWorklistFailed, true, true},
    {ID_KELDRA_SAVE_WORKLIST_AS, [](CKeldraAppState& s) { s.SaveWorklistAs(); }, &CKeldraAppState::CanSaveWorklistAs,
     FrameTextSaveWorklistFailed, true, true},
    {ID_KELDRA_IMPORT_WORKLIST, [](CKeldraAppState& s) { s.ImportWorklist(CString()); },
     &CKeldraAppState::CanImportWorklist, FrameTextLoadWorklistFailedShort, true, true},
    {ID_KELDRA_EXPORT_WORKLIST, [](CKeldraAppState& s) { s.ExportWorklist(); }, &CKeldraAppState::CanExportWorklist,
     FrameTextSaveWorklistFailed, false, false},
};

// Linear search over the table. The result points into static storage, so callers may keep it; an
// id without a row gives nullptr, which both callers check.
const WorklistCommand* FindWorklistCommand(UINT id)
{
    for (const WorklistCommand& command : kWorklistCommands)
    {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

// The current command state; empty when the application has none.
RefPtr<CKeldraAppState> CurrentState()
{
    RefPtr<CKeldraAppState> state;
    if (CKeldraApp* app = KeldraGetApp())
    {
        try
        {
            app->GetCurrentState(state);
        }
        catch (const CVxException&)
        {
            // Drops anything stored before the throw, so callers have to test only for null.
            state.Reset();
        }
    }
    return state;
}

// Null when there is no application object. Exceptions from the model lookup are not caught here
// and pass to the caller.
RefPtr<CKeldraAppSettingsModel> Settings()
{
    RefPtr<CKeldraAppSettingsModel> settings;
    if (CKeldraApp* app = KeldraGetApp())
        app->GetSettingsModel(settings);
    return settings;
}

// Preview size modes in the order of the Size Mode menu: fit, stretch, 50 %, 75 %, 100 %, 200 %.
const int kPreviewSizeModes[] = {0, 1, 4, 3, 2, 5};

// The tool bar each View command shows: the frame keeps Standard, Worklist, Capture, Source.
int ToolBarIndex(UINT id)
{
    switch (id)
    {
    case ID_KELDRA_VIEW_STANDARD_BAR:
        return 0;
    case ID_KELDRA_VIEW_WORKLIST_BAR:
        return 1;
    case ID_KELDRA_VIEW_CAPTURE_BAR:
        return 2;
    // The Source bar and any other id land here, so the result stays within 0 to 3 and can index
    // m_toolBars directly.
    default:
        return 3;
    }
}

} // namespace

// Folds "no model" and "state could not be read" into -1, so that the enable rules can test a
// plain number without handling exceptions themselves.
int CKeldraMainFrame::CaptureState() const
{
    if (!HasModel())
        return -1;
    try
    {
        return GetModel()->GetCaptureState();
    }
    catch (const CVxException&)
    {
        return -1;
    }
}

BOOL CKeldraMainFrame::IsIdle() const
{
    const int state = CaptureState();
    // The check for a non-negative state matters: -1 differs from both Capturing and Paused, and
    // without the check a frame with no readable model would count as idle and enable its
    // commands.
    return state >= 0 && state != CKeldraSourceModel::Capturing && state != CKeldraSourceModel::Paused;
}

// Gives the region's edges when a region is enabled, otherwise a rectangle from 0,0 with the
// source's width and height. The getters run before SetRect writes anything, so on FALSE the
// caller's rectangle is unchanged; callers therefore zero it first.
BOOL CKeldraMainFrame::ReadCaptureArea(RECT& area) const
{
    if (!HasModel())
        return FALSE;
    try
    {
        RefPtr<CKeldraSourceScreenCaptureModel> screen = GetModel()->GetScreenCaptureModel();
        if (!screen)
            return FALSE;
        if (screen->GetEnableRegion())
            ::SetRect(&area, screen->GetRegionLeft(), screen->GetRegionTop(), screen->GetRegionRight(),
                      screen->GetRegionBottom());
        else
            ::SetRect(&area, 0, 0, screen->GetSourceWidth(), screen->GetSourceHeight());
        return TRUE;
    }
    catch (const CVxException&)
    {
        return FALSE;
    }
}

BOOL CKeldraMainFrame::IsLargeCaptureArea() const
{
    RECT area = {};
    if (!ReadCaptureArea(area))
        return FALSE;
    // Widened before subtracting, so neither the difference nor the later product can overflow 32
    // bits. The limit itself does not count as large: 640 x 384 is 245760 and gives TRUE, 640 x
    // 383 is 245120 and gives FALSE.
    const LONGLONG width = static_cast<LONGLONG>(area.right) - area.left;
    const LONGLONG height = static_cast<LONGLONG>(area.bottom) - area.top;
    return width * height > kLargeCaptureArea;
}

// Returns the text unchanged unless the result code and target format together indicate a media
// player failure; then the hint is appended. OnCaptureStart passes -1 as the format when it could
// not be read.
CString CKeldraMainFrame::StartFailureText(const CString& text, HRESULT hr, int targetFormat)
{
    CString result = text;
    if (KeldraIsMediaPlayerFailure(hr, targetFormat))
        result += KeldraFrameText(FrameTextNeedsMediaPlayer);
    return result;
}

void CKeldraMainFrame::OnWorklistCommand(UINT id)
{
    const WorklistCommand* command = FindWorklistCommand(id);
    if (!command)
        return;
    try
    {
        // Fetched inside the try rather than through CurrentState, which would swallow the
        // exception and leave nothing to report.
        RefPtr<CKeldraAppState> state;
        KeldraGetApp()->GetCurrentState(state);
        command->run(*state);
    }
    catch (const CVxUserAbortException& error)
    {
        // With cancelSilent set, as for Save As, backing out shows nothing. Otherwise the cancel
        // is reported like any other failure, with the exception's text if the row allows it.
        if (!command->cancelSilent)
            ShowFrameError(command->ownText ? error.GetText() : nullptr, command->failure);
    }
    catch (const CVxException& error)
    {
        ShowFrameError(command->ownText ? error.GetText() : nullptr, command->failure);
    }
    catch (...)
    {
        ShowFrameError(nullptr, command->failure);
    }
}

// The item ends up disabled when the id has no row, when there is no state, or when the test
// throws a CVxException.
void CKeldraMainFrame::OnUpdateWorklistCommand(CCmdUI* pCmdUI)
{
    const WorklistCommand* command = FindWorklistCommand(pCmdUI->m_nID);
    RefPtr<CKeldraAppState> state = CurrentState();
    BOOL enabled = FALSE;
    if (command && state)
    {
        try
        {
            // The outer parentheses are required: a call binds tighter than .*, so without them
            // the expression would not compile.
            enabled = ((*state).*(command->test))();
        }
        catch (const CVxException&)
        {
            enabled = FALSE;
        }
    }
    pCmdUI->Enable(enabled);
}

void CKeldraMainFrame::OnCaptureStart()
{
    try
    {
        RefPtr<CKeldraAppState> state;
        KeldraGetApp()->GetCurrentState(state);
        // The frame passes itself for all three parameters, so it takes each of the roles
        // StartCapture asks for.
        state->StartCapture(*this, *this, *this);
    }
    catch (const CVxHRFailedException& error)
    {
        // A throw inside a catch block is not caught by the handlers beside it, so reading the
        // format needs its own try. The value stays -1 if that read fails, and the original start
        // failure is still the one shown.
        int format = -1;
        try
        {
            format = GetModel()->GetStreamModel()->GetTargetFormat();
        }
        catch (const CVxException&)
        {
            // Without the format the hint is left out.
        }
        ShowFrameError(StartFailureText(error.GetText(), error.GetHResult(), format), FrameTextCaptureFailed);
    }
    catch (const CVxException& error)
    {
        ShowFrameError(error.GetText(), FrameTextCaptureFailed);
    }
    catch (...)
    {
        ShowFrameError(nullptr, FrameTextCaptureFailed);
    }
}

// Shared frame for stop, pause, resume and next frame: the action gets the source model, and
// failures end in an error box. The command's own failureText accompanies general CVxException
// errors; HRESULT failures and foreign exceptions use the unknown-error text instead.
template <class Action>
void CKeldraMainFrame::RunCaptureCommand(Action action, int failureText)
{
    try
    {
        // Scoped to the try block, so unwinding destroys it before a handler opens its error box.
        CWaitCursor wait;
        action(*GetModel());
    }
    catch (const CVxHRFailedException& error)
    {
        ShowFrameError(error.GetText(), FrameTextUnknownError);
    }
    catch (const CVxException& error)
    {
        ShowFrameError(error.GetText(), static_cast<KeldraFrameTextId>(failureText));
    }
    catch (...)
    {
        ShowFrameError(nullptr, FrameTextUnknownError);
    }
}

void CKeldraMainFrame::OnCaptureStop()
{
    RunCaptureCommand([](CKeldraSourceModel& source) { source.StopCapture(); }, FrameTextStopFailed);
}

void CKeldraMainFrame::OnCapturePause()
{
    RunCaptureCommand([](CKeldraSourceModel& source) { source.PauseCapture(); }, FrameTextPauseFailed);
}

void CKeldraMainFrame::OnCaptureResume()
{
    RunCaptureCommand([](CKeldraSourceModel& source) { source.ResumeCapture(); }, FrameTextResumeFailed);
}

void CKeldraMainFrame::OnCaptureNextFrame()
{
    RunCaptureCommand(
        [](CKeldraSourceModel& source) {
            // Tested again when the command runs, with the same conditions that enable it in
            // OnUpdateCaptureCommand. While paused, or in another capture mode, the command
            // quietly does nothing.
            if (source.GetCaptureState() == CKeldraSourceModel::Capturing &&
                source.GetStreamModel()->GetCaptureMode() == KeldraManualMode)
                source.CaptureNextFrame();
        },
        FrameTextResumeFailed);
}

void CKeldraMainFrame::OnUpdateCaptureCommand(CCmdUI* pCmdUI)
{
    // Read once, so that the tests below judge the same state. A state of -1 makes enabled false
    // from the start, and the && chains then skip their remaining calls.
    const int state = CaptureState();
    BOOL enabled = IsWindowEnabled() && state >= 0;
    try
    {
        switch (pCmdUI->m_nID)
        {
        case ID_KELDRA_CAPTURE_START:
        {
            RefPtr<CKeldraAppState> current = CurrentState();
            enabled = enabled && current && current->CanStartCapturing();
            break;
        }
        case ID_KELDRA_CAPTURE_STOP:
            enabled = enabled && (state == CKeldraSourceModel::Capturing || state == CKeldraSourceModel::Paused);
            break;
        case ID_KELDRA_CAPTURE_PAUSE:
            enabled = enabled && state == CKeldraSourceModel::Capturing;
            break;
        case ID_KELDRA_CAPTURE_RESUME:
            enabled = enabled && state == CKeldraSourceModel::Paused;
            break;
        // Reached for the next-frame command. GetModel is called only after the state has proved
        // to be Capturing, which also proves that a model exists.
        default:
            enabled = enabled && state == CKeldraSourceModel::Capturing &&
                      GetModel()->GetStreamModel()->GetCaptureMode() == KeldraManualMode;
            break;
        }
    }
    catch (const CVxException&)
    {
        enabled = FALSE;
    }
    pCmdUI->Enable(enabled);
    SetShortcutText(pCmdUI);
}

// Keeps the hot key shown after the tab in a menu item in step with the settings. Tool-bar buttons
// have no menu handle and are left alone.
void CKeldraMainFrame::SetShortcutText(CCmdUI* pCmdUI)
{
    HMENU menu = pCmdUI->GetMenuHandle();
    RefPtr<CKeldraAppSettingsModel> settings = Settings();
    if (!menu || !settings)
        return;
    // Start and stop share one hot key, and pause and resume share another, so the first pair is
    // the default and the ids below replace it.
    UINT key = settings->GetStartStopHotkeyKey();
    UINT modifiers = settings->GetStartStopHotkeyModifiers();
    if (pCmdUI->m_nID == ID_KELDRA_CAPTURE_PAUSE || pCmdUI->m_nID == ID_KELDRA_CAPTURE_RESUME)
    {
        key = settings->GetPauseResumeHotkeyKey();
        modifiers = settings->GetPauseResumeHotkeyModifiers();
    }
    else if (pCmdUI->m_nID == ID_KELDRA_CAPTURE_NEXT_FRAME)
    {
        key = settings->GetCaptureFrameHotkeyKey();
        modifiers = settings->GetCaptureFrameHotkeyModifiers();
    }
    // The item's own text, read as a string also once the bitmap menus draw it themselves.
    char buffer[300] = "";
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = sizeof buffer;
    // TRUE makes m_nIndex a position in the menu rather than a command id. If the text cannot be
    // read, the item keeps what it has.
    if (!::GetMenuItemInfoA(menu, pCmdUI->m_nIndex, TRUE, &info))
        return;
    CString current(buffer);
    const int tab = current.Find('\t');
    // Cutting at the first tab before appending stops shortcuts from piling up over repeated
    // updates: "Pause\tF9" has its tab at 5, is cut to "Pause", and then gets a tab and the
    // current key. Text without a tab is kept whole.
    CString text = (tab >= 0 ? current.Left(tab) : current) + "\t" + GetHotKeyText(key, modifiers);
    // Updates come often, so the item is written only when its text really changes.
    if (text != current)
        pCmdUI->SetText(text);
}

void CKeldraMainFrame::OnPreviewToggle()
{
    if (!HasModel())
        return;
    try
    {
        RefPtr<CKeldraSourcePreviewModel> preview = GetModel()->GetPreviewModel();
        // Decided from the preview's state at the moment of the click, not from the tick or text
        // last shown.
        if (preview->IsPreviewOn())
            preview->StopPreview();
        else
            preview->StartPreview();
    }
    catch (const CVxException& error)
    {
        ShowFrameError(error.GetText(), FrameTextUnknownError);
    }
    catch (...)
    {
        ShowFrameError(nullptr, FrameTextUnknownError);
    }
}

// A menu item names the action that a click would perform, Enable or Disable, while a button shows
// the same state as pressed or not. Without a model the item is disabled and a menu item reads as
// not available.
void CKeldraMainFrame::OnUpdatePreviewToggle(CCmdUI* pCmdUI)
{
    const BOOL menuItem = pCmdUI->GetMenuHandle() != nullptr;
    BOOL on = FALSE;
    try
    {
        on = HasModel() && GetModel()->GetPreviewModel()->IsPreviewOn();
    }
    catch (const CVxException&)
    {
        on = FALSE;
    }
    if (!HasModel())
    {
        pCmdUI->Enable(FALSE);
        if (menuItem)
            pCmdUI->SetText(KeldraFrameText(FrameTextNotAvailable));
        return;
    }
    // Switching the preview is offered only while no capture is running or paused.
    pCmdUI->Enable(IsIdle());
    if (menuItem)
        pCmdUI->SetText(KeldraFrameText(on ? FrameTextDisable : FrameTextEnable));
    else
        pCmdUI->SetCheck(on ? 1 : 0);
}

void CKeldraMainFrame::OnPreviewFilter(UINT id)
{
    if (!HasModel())
        return;
    try
    {
        // The stream value is the id's distance from the "none" command, so the filter ids must
        // stay consecutive and in the order of the values: "none" gives 0, the next id gives 1.
        GetModel()->GetPreviewModel()->SetPreviewStreams(static_cast<int>(id - ID_KELDRA_PREVIEW_FILTER_NONE));
    }
    catch (const CVxException& error)
    {
        ShowFrameError(error.GetText(), FrameTextUnknownError);
    }
}

void CKeldraMainFrame::OnUpdatePreviewFilter(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdle());
    // The setting is read through the class, not a model, so the tick can be worked out even when
    // the frame has no model.
    pCmdUI->SetCheck(CKeldraSourcePreviewModel::GetPreviewStreams() ==
                             static_cast<int>(pCmdUI->m_nID - ID_KELDRA_PREVIEW_FILTER_NONE)
                         ? 1
                         : 0);
}

void CKeldraMainFrame::OnPreviewSizeMode(UINT id)
{
    if (!HasModel())
        return;
    try
    {
        // The id's distance from the Fit command indexes the table, so the six ids must be
        // consecutive and in table order. The third item, at distance 2, gives mode 4.
        GetModel()->GetPreviewModel()->SetPreviewSizeMode(kPreviewSizeModes[id - ID_KELDRA_PREVIEW_FIT]);
    }
    catch (const CVxException& error)
    {
        ShowFrameError(error.GetText(), FrameTextUnknownError);
    }
}

void CKeldraMainFrame::OnUpdatePreviewSizeMode(CCmdUI* pCmdUI)
{
    // Needs only a model, so unlike the filter commands the size mode can also be changed during a
    // capture.
    pCmdUI->Enable(HasModel());
    // -1 occurs nowhere in kPreviewSizeModes, so no item is ticked when the mode cannot be read.
    int mode = -1;
    try
    {
        if (HasModel())
            mode = GetModel()->GetPreviewModel()->GetPreviewSizeMode();
    }
    catch (const CVxException&)
    {
        mode = -1;
    }
    pCmdUI->SetCheck(mode == kPreviewSizeModes[pCmdUI->m_nID - ID_KELDRA_PREVIEW_FIT] ? 1 : 0);
}

// Gets the frame out of the way if the settings ask for it, selects the source, brings the frame
// back if wanted, and only then reports a failure. The desktop choice involves no particular
// window, so it skips both the hiding and the pause.
void CKeldraMainFrame::OnSourceCommand(UINT id)
{
    if (!HasModel())
        return;
    RefPtr<CKeldraAppSettingsModel> settings = Settings();
    const BOOL interactive = id != ID_KELDRA_SOURCE_DESKTOP;
    const BOOL minimize = interactive && settings && settings->GetMinimizeOnSelectingSource();
    // Depends on minimize, so the frame is brought back only if this method put it away. The same
    // dependency guarantees that settings is not null here.
    const BOOL activate = minimize && settings->GetActivateAfterSelectingSource();
    if (minimize)
    {
        ShowWindow(SW_HIDE);
        // Minimizing also makes Windows activate the next top-level window, which the
        // active-window and active-client choices rely on.
        ShowWindow(SW_MINIMIZE);
    }
    // The window under the frame gets time to repaint and become the active one before it is
    // taken as the source.
    if (interactive)
        ::Sleep(100);
    // Failures are noted here instead of being shown at once, so that the error box opens after
    // the frame has been restored.
    bool failed = false;
    bool known = true;
    try
    {
        RefPtr<CKeldraSourceScreenCaptureModel> screen = GetModel()->GetScreenCaptureModel();
        // Sends a missing screen model down the same path as a failed selection. Its empty text is
        // not used, because the handler below does not read the exception.
        if (!screen)
            throw CVxException("");
        switch (id)
        {
        case ID_KELDRA_SOURCE_DESKTOP:
            screen->SelectEntireScreenSource();
            break;
        case ID_KELDRA_SOURCE_ACTIVE_WINDOW:
            screen->SelectActiveWindowSource();
            break;
        case ID_KELDRA_SOURCE_ACTIVE_CLIENT:
            screen->SelectActiveClientSource();
            break;
        default:
            screen->SelectWindowTool();
            break;
        }
    }
    catch (const CVxException&)
    {
        failed = true;
    }
    catch (...)
    {
        failed = true;
        known = false;
    }
    if (activate)
        ShowAndActivate();
    // A CVxException counts as a failed selection; any other exception gets the unknown-error
    // text.
    if (failed)
        ShowFrameError(nullptr, known ? FrameTextSelectSourceFailed : FrameTextUnknownError);
}

void CKeldraMainFrame::OnUpdateSourceCommand(CCmdUI* pCmdUI)
{
    BOOL current = FALSE;
    try
    {
        RefPtr<CKeldraSourceScreenCaptureModel> screen;
        if (HasModel())
            screen = GetModel()->GetScreenCaptureModel();
        if (screen)
        {
            switch (pCmdUI->m_nID)
            {
            case ID_KELDRA_SOURCE_DESKTOP:
                current = screen->IsEntireScreenSource();
                break;
            case ID_KELDRA_SOURCE_ACTIVE_WINDOW:
                current = screen->IsActiveWindowSource();
                break;
            case ID_KELDRA_SOURCE_ACTIVE_CLIENT:
                current = screen->IsActiveClientSource();
                break;
            default:
                current = screen->IsSelectedWindowSource();
                break;
            }
        }
    }
    catch (const CVxException&)
    {
        current = FALSE;
    }
    // The tick still shows the current source during a capture, but the source can be changed only
    // when idle.
    pCmdUI->Enable(IsIdle());
    pCmdUI->SetCheck(current ? 1 : 0);
    if (current)
    {
        // Windows keeps one default item per menu, so marking the current source moves the mark
        // from the previous one. FALSE means the item is given by command id. Buttons have no menu
        // and skip this.
        if (HMENU menu = pCmdUI->GetMenuHandle())
            ::SetMenuDefaultItem(menu, pCmdUI->m_nID, FALSE);
    }
}

// Checks CanShowWorklist again before toggling, so a command arriving while the worklist may not
// be shown has no effect.
void CKeldraMainFrame::OnViewWorklist()
{
    RefPtr<CKeldraAppState> state = CurrentState();
    if (state && state->CanShowWorklist())
        ShowControlBar(&m_worklistPane, !m_worklistPane.IsWindowVisible(), FALSE);
}

void CKeldraMainFrame::OnUpdateViewWorklist(CCmdUI* pCmdUI)
{
    RefPtr<CKeldraAppState> state = CurrentState();
    pCmdUI->Enable(state && state->CanShowWorklist());
    // The handle is tested first because IsWindowVisible may be asked only of a window that
    // exists.
    pCmdUI->SetCheck(m_worklistPane.m_hWnd && m_worklistPane.IsWindowVisible() ? 1 : 0);
}

void CKeldraMainFrame::OnViewToolBar(UINT id)
{
    SECToolBarEx& bar = m_toolBars[ToolBarIndex(id)];
    // Reads the bar's own WS_VISIBLE style, because IsWindowVisible would also report hidden when
    // a parent window is hidden. The final TRUE delays the layout change, while OnViewWorklist
    // applies it at once.
    ShowControlBar(&bar, (bar.GetStyle() & WS_VISIBLE) == 0, TRUE);
}

void CKeldraMainFrame::OnUpdateViewToolBar(CCmdUI* pCmdUI)
{
    const SECToolBarEx& bar = m_toolBars[ToolBarIndex(pCmdUI->m_nID)];
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(bar.m_hWnd && (bar.GetStyle() & WS_VISIBLE) ? 1 : 0);
}

void CKeldraMainFrame::OnAppExit()
{
    // Takes the same route as closing the window by its caption button, so the frame's close
    // handling runs for both.
    SendMessage(WM_CLOSE);
}

void CKeldraMainFrame::OnUpdateAppExit(CCmdUI* pCmdUI)
{
    // A modal dialog disables its owner frame, so Exit is unavailable for as long as one is open.
    pCmdUI->Enable(IsWindowEnabled());
}

namespace {

// Runs an option dialog bound to the source model, which the caller holds for the dialog's modal
// life; a failure shows its text, or text 0.
template <class Dialog>
void RunSourceDialog(CKeldraSourceModel& source)
{
    try
    {
        // Lives inside the try block, so the dialog object is destroyed before an error box opens.
        // The model must be set before DoModal, as the dialog works on it while it is open.
        Dialog dialog;
        dialog.SetModel(&source);
        dialog.DoModal();
    }
    catch (const CVxException& error)
    {
        ShowFrameError(error.GetText(), FrameTextUnknownError);
    }
    catch (...)
    {
        ShowFrameError(nullptr, FrameTextUnknownError);
    }
}

} // namespace

void CKeldraMainFrame::OnSourceClipping()
{
    if (!HasModel())
        return;
    // An own reference keeps the model alive through the dialog's message loop, even if the frame
    // lets go of its model meanwhile.
    const RefPtr<CKeldraSourceModel> source(GetModel());
    RECT before = {};
    const BOOL readBefore = ReadCaptureArea(before);
    RunSourceDialog<CKeldraSourceAreaOptionsDlg>(*source.Get());
    RECT after = {};
    const BOOL readAfter = ReadCaptureArea(after);
    // An area readable on just one side counts as a change. If both reads fail, both rectangles
    // are still zero and equal, so no warning follows.
    if (readBefore != readAfter || !::EqualRect(&before, &after))
        WarnLargePreview();
}

void CKeldraMainFrame::OnSourceOptions()
{
    if (!HasModel())
        return;
    const RefPtr<CKeldraSourceModel> source(GetModel());
    RunSourceDialog<CKeldraSourceOptionsDlg>(*source.Get());
}

void CKeldraMainFrame::OnUpdateSourceDialog(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdle());
}

void CKeldraMainFrame::OnCaptureOptions()
{
    CKeldraApp* app = KeldraGetApp();
    if (!app || !HasModel())
        return;
    try
    {
        // Runs under the frame's handlers with the application and the model passed by reference,
        // which is why both are checked for presence first.
        RunKeldraCaptureOptions(*app, *GetModel());
    }
    catch (const CVxException& error)
    {
        ShowFrameError(error.GetText(), FrameTextUnknownError);
    }
    catch (...)
    {
        ShowFrameError(nullptr, FrameTextUnknownError);
    }
}

void CKeldraMainFrame::OnUpdateCaptureOptions(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdle());
}

namespace {

// The recordings Join Files starts with: the selected items when at least two are, else all, in
// worklist order.
void WorklistFilesToJoin(const CKeldraProjectModel& project, CStringArray& files)
{
    // A single selected item is not enough to join, so it is ignored: with one of five selected
    // all five are added, with two selected just those two.
    const bool selectedOnly = project.GetSelectedCount() >= 2;
    for (int i = 0; i < project.GetCount(); ++i)
    {
        RefPtr<CKeldraItemModel> item = project.GetItem(i);
        if (!selectedOnly || item->IsSelected())
            files.Add(item->GetFullPath());
    }
}

} // namespace

void CKeldraMainFrame::OnToolsJoinFiles()
{
    try
    {
        RefPtr<CKeldraAppSettingsModel> settings = Settings();
        JoinFilesOptions options;
        // The stored options are loaded first, then the worklist's files are added to their
        // sourceFiles list before the dialog sees them.
        settings->GetJoinFilesSettings(options);
        RefPtr<CKeldraProjectModel> project;
        KeldraGetApp()->GetProjectModel(project);
        WorklistFilesToJoin(*project, options.sourceFiles);
        CMMConcatenateFilesDlg dialog;
        // The dialog works on this local object through its address, so options is declared before
        // the dialog and outlives it.
        dialog.SetJoinFilesOptions(&options);
        dialog.DoModal();
        // Reached only when nothing above has thrown; after an exception the stored join settings
        // stay as they were.
        settings->SetJoinFilesSettings(options);
    }
    catch (const CVxException& error)
    {
        ShowFrameError(error.GetText(), FrameTextUnknownError);
    }
    catch (...)
    {
        ShowFrameError(nullptr, FrameTextUnknownError);
    }
}
