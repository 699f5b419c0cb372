// The wizard sheet: construction, initialisation with the added controls and their layout, the
// remembered source selection, the switch back to the main window, the tools, the tray icon and
// the menus. The recording itself is in CKeldraWizardPrpShtCapture.cpp.
#include "CKeldraWizardPrpSht.h"

#include <cctype>

#include <shlobj.h>
#include <shlwapi.h>

#include "CCmdUI.h"
#include "CKeldraApp.h"
#include "CKeldraCapturingReportDlg.h"
#include "CKeldraSourceOptionsDlg.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CMMConcatenateFilesDlg.h"
#include "CMMPlayerDlg.h"
#include "CMenuCmdUI.h"
#include "CVxBitmapMenuOrganizer.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "DeviceContexts.h"
#include "KeldraAppSettings.h"
#include "KeldraCaptureOptions.h"
#include "KeldraDialogHelp.h"
#include "KeldraPlayerRun.h"
#include "KeldraShellResources.h"
#include "KeldraStatusRules.h"
#include "KeldraTrayIcon.h"
#include "KeldraWindowFront.h"
#include "KeldraWizardLayout.h"
#include "KeldraWizardResources.h"
#include "VxErrorTexts.h"

namespace {

const UINT kTrayIconId = 0;
const UINT kSheetIconId = 128;
const DWORD kSourceSelectionSettleMs = 100;
// A joined default path must stay below this, so the longest one used has 259 characters.
const int kTargetPathLimit = 260;
// The sheet's Back and Next buttons.
const int kBackId = 0x3023;
const int kNextId = 0x3024;

// The width of the control's text in its own font, with room for a button's edges on both sides.
// (Measured in the device context's default font, the system font, the added buttons came out
// wider than their texts and overlapped Back and Tools.)
int FittedWidth(CWnd& control)
{
    CString text;
    control.GetWindowText(text);
    HDC dc = ::GetDC(control.m_hWnd);
    // A null answer means that the control draws in the system font, which is also what a fresh
    // device context holds, so nothing is selected then.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(control.SendMessage(WM_GETFONT));
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    RECT extent = {};
    ::DrawTextA(dc, text, text.GetLength(), &extent, DT_CALCRECT | DT_SINGLELINE);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(control.m_hWnd, dc);
    // With edges 2 pixels wide, a text of 80 pixels gives 80 + 4 * 2 + 2 = 90.
    return extent.right + 4 * ::GetSystemMetrics(SM_CXEDGE) + 2;
}

// The control resized to its text, its height kept.
void FitToText(CWnd& control)
{
    CRect rect;
    control.GetWindowRect(&rect);
    control.SetWindowPos(nullptr, 0, 0, FittedWidth(control), rect.Height(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The child's rectangle in the sheet's client coordinates, the ones in which SetWindowPos places a
// child window.
RECT ChildRect(const CWnd& sheet, HWND child)
{
    RECT rect = {};
    ::GetWindowRect(child, &rect);
    sheet.ScreenToClient(&rect);
    return rect;
}

// Moves and sizes the control and also makes it visible, while its place in the tab order stays.
void Place(HWND control, const RECT& rect)
{
    ::SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Does not return null: without an application or a source model it throws, so callers use the
// result unchecked.
RefPtr<CKeldraSourceModel> ApplicationSource()
{
    RefPtr<CKeldraSourceModel> source;
    if (CKeldraApp* app = KeldraGetApp())
        app->GetSourceModel(source);
    if (!source)
        throw CVxException("");
    return source;
}

// The length is checked for the whole path, the name rules only for the part after the last
// backslash. Without a backslash the position is -1 and the whole path is taken as the name.
BOOL IsUsableTarget(const CString& path)
{
    CVxFileUtility files;
    return files.IsValidPathLength(path) && files.IsValidFileName(path.Mid(path.ReverseFind('\\') + 1));
}

// The documents folder (the current folder when it cannot be found) joined with "Capture.avi";
// the name alone when the join fails or is too long.
CString DefaultTarget()
{
    const CString name = KeldraWizardText(WizardTextDefaultTarget);
    char path[MAX_PATH] = "";
    if (!::SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, FALSE))
        ::GetCurrentDirectoryA(MAX_PATH, path);
    if (!::PathAppendA(path, name) || lstrlenA(path) >= kTargetPathLimit)
        return name;
    return path;
}

} // namespace

BEGIN_MESSAGE_MAP(CKeldraWizardPrpSht, CPropertySheet)
    ON_COMMAND(ID_WIZFINISH, OnStartStop)
    ON_COMMAND(ID_KELDRA_CAPTURE_START, OnCaptureStart)
    ON_COMMAND(ID_KELDRA_CAPTURE_STOP, OnCaptureStop)
    ON_COMMAND(ID_KELDRA_CAPTURE_PAUSE, OnCapturePause)
    ON_COMMAND(ID_KELDRA_CAPTURE_RESUME, OnCaptureResume)
    ON_COMMAND(ID_KELDRA_CAPTURE_NEXT_FRAME, OnCaptureNextFrame)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_CAPTURE_START, OnUpdateCaptureStart)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_CAPTURE_STOP, OnUpdateCaptureStop)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_CAPTURE_PAUSE, OnUpdateCapturePause)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_CAPTURE_RESUME, OnUpdateCaptureResume)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_CAPTURE_NEXT_FRAME, OnUpdateCaptureNextFrame)
    ON_COMMAND(kSwitchToFullModeId, OnSwitchToFullMode)
    ON_COMMAND(kAlwaysStartWizardId, OnAlwaysStartWizard)
    ON_COMMAND(kCaptureOptionsId, OnCaptureOptions)
    ON_COMMAND(ID_KELDRA_TOOLS_PLAYER, OnToolsPlayer)
    ON_COMMAND(ID_KELDRA_TOOLS_JOIN_FILES, OnToolsJoinFiles)
    ON_COMMAND(ID_KELDRA_TOOLS_REPLACE_AUDIO, OnToolsReplaceAudio)
    ON_COMMAND(IDHELP, OnHelp)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_TOOLS_PLAYER, OnUpdateTools)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_TOOLS_REPLACE_AUDIO, OnUpdateTools)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_TOOLS_JOIN_FILES, OnUpdateTools)
    ON_MESSAGE(kTrayMessage, OnTrayNotify)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKeldraWizardPrpSht::CKeldraWizardPrpSht(CWnd* pParentWnd, CVxBitmapMenuOrganizer* menuOrganizer)
    : CPropertySheet("", pParentWnd), m_menuOrganizer(menuOrganizer), m_welcomePage(*this), m_sourcePage(*this),
      m_targetPage(*this), m_capturingPage(*this)
{
    m_psh.dwFlags |= kSheetFlags;
    m_psh.pszbmWatermark = MAKEINTRESOURCEA(IDB_KELDRA_WIZARD_WATERMARK);
    m_psh.pszbmHeader = MAKEINTRESOURCEA(IDB_KELDRA_WIZARD_HEADER);
    m_psh.pszIcon = MAKEINTRESOURCEA(kSheetIconId);
    // The order of adding is the order in which Back and Next walk the pages. The pages are
    // members of the sheet, so they live as long as it does.
    AddPage(&m_welcomePage);
    AddPage(&m_sourcePage);
    AddPage(&m_targetPage);
    AddPage(&m_capturingPage);
    m_mainMenu.LoadMenu(kMainMenuId);
}

CKeldraWizardPrpSht::~CKeldraWizardPrpSht() = default;

BOOL CKeldraWizardPrpSht::OnInitDialog()
{
    // A window with an owner gets no taskbar button of its own unless it has this style.
    ModifyStyleEx(0, WS_EX_APPWINDOW);
    // The order of these steps matters: the added controls must exist before LayOutButtons
    // measures them, and that method changes the sheet's height, so the centring below has to come
    // after it.
    CreateButtons();
    CPropertySheet::OnInitDialog();
    LayOutButtons();
    m_welcomePage.PlaceBottomControls();
    // Centred on the screen, not on the hidden main window.
    CRect rect;
    GetWindowRect(&rect);
    SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - rect.Width()) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - rect.Height()) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    LoadSourceSelection();
    CreateTrayIcon();
    // Comes after LoadSourceSelection so that a source already set in the model wins over the
    // remembered kind.
    ReadSourceKindFromModel();
    return TRUE;
}

void CKeldraWizardPrpSht::CreateButtons()
{
    CWnd* finish = GetDlgItem(ID_WIZFINISH);
    finish->SetWindowText(KeldraWizardText(WizardTextStartCapturing));
    FitToText(*finish);
    GetDlgItem(IDCANCEL)->SetWindowText(KeldraWizardText(WizardTextExit));
    // A new control starts with the system font, so the added ones take the Help button's font to
    // match the sheet's own buttons.
    CFont* font = GetDlgItem(IDHELP)->GetFont();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // The controls are created without a size. FitToText gives them one below, and LayOutButtons
    // gives them their places.
    const CRect empty(0, 0, 0, 0);
    m_switchToFullMode.Create(KeldraWizardText(WizardTextSwitchToFullMode), style, empty, this, kSwitchToFullModeId);
    m_alwaysStartWizard.Create(KeldraWizardText(WizardTextAlwaysStartWizard), style | BS_AUTOCHECKBOX, empty, this,
                               kAlwaysStartWizardId);
    m_captureOptions.Create(KeldraWizardText(WizardTextCaptureOptions), style, empty, this, kCaptureOptionsId);
    m_tools.Create(KeldraWizardText(WizardTextTools), style, empty, this, kToolsId);
    // The button opens the Tools popup of the main menu resource, so its commands arrive at the
    // sheet's message map under the same ids as in that menu.
    m_tools.AttachMenu(kMainMenuId, kToolsPopup);
    for (CWnd* control : {static_cast<CWnd*>(&m_switchToFullMode), static_cast<CWnd*>(&m_alwaysStartWizard),
                          static_cast<CWnd*>(&m_captureOptions), static_cast<CWnd*>(&m_tools)})
    {
        control->SetFont(font);
        FitToText(*control);
    }
}

// Gathers the current rectangles of the sheet's own buttons and the text widths of the added
// controls, lets KeldraLayOutWizard work out the places, then grows the sheet and applies them.
// All rectangles that go in and come out are in client coordinates.
void CKeldraWizardPrpSht::LayOutButtons()
{
    for (CWnd* control :
         {GetDlgItem(ID_WIZFINISH), static_cast<CWnd*>(&m_switchToFullMode), static_cast<CWnd*>(&m_alwaysStartWizard),
          static_cast<CWnd*>(&m_captureOptions), static_cast<CWnd*>(&m_tools)})
        FitToText(*control);
    HWND help = ::GetDlgItem(m_hWnd, IDHELP);
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    HWND finish = ::GetDlgItem(m_hWnd, ID_WIZFINISH);
    HWND next = ::GetDlgItem(m_hWnd, kNextId);
    HWND back = ::GetDlgItem(m_hWnd, kBackId);
    KeldraWizardLayoutInput in = {};
    GetClientRect(&in.client);
    // Seen from the client area the window's top is negative, because the caption and the frame
    // lie outside it. The layout can read the size of the frame from the difference between the
    // two rectangles.
    GetWindowRect(&in.window);
    ScreenToClient(&in.window);
    in.help = ChildRect(*this, help);
    in.cancel = ChildRect(*this, cancel);
    in.finish = ChildRect(*this, finish);
    in.next = ChildRect(*this, next);
    in.back = ChildRect(*this, back);
    in.switchWidth = FittedWidth(m_switchToFullMode);
    // The check box's caption follows its box and the gap the system draws before it.
    in.checkWidth =
        FittedWidth(m_alwaysStartWizard) + ::GetSystemMetrics(SM_CXMENUCHECK) + 2 * ::GetSystemMetrics(SM_CXEDGE);
    in.optionsWidth = FittedWidth(m_captureOptions);
    in.toolsWidth = FittedWidth(m_tools);
    const KeldraWizardLayout out = KeldraLayOutWizard(in);

    CRect window;
    GetWindowRect(&window);
    // The sheet grows at its bottom edge only. Its upper left corner stays, so the client
    // coordinates worked out before the change still hold.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + out.grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The separator is created here because its rectangle is known only now. For that reason the
    // method is to run once per window; a second call would create the control again.
    m_separator.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, out.separator, this);
    Place(help, out.help);
    Place(m_tools.m_hWnd, out.tools);
    Place(cancel, out.cancel);
    Place(finish, out.finish);
    Place(next, out.next);
    Place(back, out.back);
    Place(m_switchToFullMode.m_hWnd, out.switchToFullMode);
    Place(m_alwaysStartWizard.m_hWnd, out.alwaysStartWizard);
    Place(m_captureOptions.m_hWnd, out.captureOptions);

    // The order in which the Tab key visits the controls. In a dialog this follows the stacking
    // order of the child windows.
    const HWND order[] = {next,
                          back,
                          finish,
                          cancel,
                          help,
                          m_switchToFullMode.m_hWnd,
                          m_alwaysStartWizard.m_hWnd,
                          m_captureOptions.m_hWnd,
                          m_tools.m_hWnd};
    // Each control is put directly behind the one before it. The loop starts at 1 because the
    // first entry, Next, only serves as the anchor.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        ::SetWindowPos(order[i], order[i - 1], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Pages call this when they become active, each stating which of Back, Next, Finish and the added
// controls can be used while it is shown.
void CKeldraWizardPrpSht::SetPageButtons(BOOL back, BOOL next, BOOL finish, BOOL addedControls)
{
    if (!m_hWnd)
        return;
    // PSWIZB_DISABLEDFINISH asks for a greyed Finish; with neither Finish flag set, the system
    // would not show the button on this page.
    SetWizardButtons((back ? PSWIZB_BACK : 0) | (next ? PSWIZB_NEXT : 0) |
                     (finish ? PSWIZB_FINISH : PSWIZB_DISABLEDFINISH));
    // Both Next and Finish stay in their places whatever the system makes of the flags.
    const struct
    {
        int id;
        BOOL enabled;
    } buttons[] = {{kBackId, back}, {kNextId, next}, {ID_WIZFINISH, finish}};
    for (const auto& button : buttons)
    {
        HWND control = ::GetDlgItem(m_hWnd, button.id);
        ::ShowWindow(control, SW_SHOWNA);
        ::EnableWindow(control, button.enabled);
    }
    for (CWnd* control : {static_cast<CWnd*>(&m_switchToFullMode), static_cast<CWnd*>(&m_alwaysStartWizard),
                          static_cast<CWnd*>(&m_captureOptions), static_cast<CWnd*>(&m_tools)})
    {
        if (control->m_hWnd)
            control->EnableWindow(addedControls);
    }
}

// Restores the target path, the source kind and the check box from the settings.
// SaveSourceSelection writes the first two back when the sheet is destroyed.
void CKeldraWizardPrpSht::LoadSourceSelection()
{
    CString path;
    int kind = 0;
    BOOL area = FALSE;
    KeldraRequireSettings()->GetWizardSourceSelection(path, kind, area);
    // A remembered path that no longer passes the checks, for example one that is too long, is
    // replaced by the default target.
    if (!IsUsableTarget(path))
        path = DefaultTarget();
    // This works before the Target page has a window: the page keeps the path and shows it when it
    // is initialised.
    m_targetPage.SetPath(path);
    // The settings hold an area as the desktop kind plus a flag, and the two are joined here:
    // DesktopKind with the flag set becomes DesktopAreaKind. With any other kind the flag is
    // ignored, and a number outside the range leaves m_sourceKind unchanged.
    if (kind >= DesktopKind && kind <= PickedWindowKind)
        m_sourceKind = kind == DesktopKind && area ? static_cast<int>(DesktopAreaKind) : kind;
    m_alwaysStartWizard.SetCheck(KeldraGetApp()->GetStoredStartInWizardMode() ? BST_CHECKED : BST_UNCHECKED);
}

void CKeldraWizardPrpSht::SaveSourceSelection()
{
    RefPtr<CKeldraAppSettingsModel> settings = KeldraRequireSettings();
    CString path;
    int kind = 0;
    BOOL area = FALSE;
    settings->GetWizardSourceSelection(path, kind, area);
    // Splits the kind again into the pair LoadSourceSelection joins: DesktopAreaKind is stored as
    // DesktopKind with the flag set, each other kind as itself with the flag cleared.
    const BOOL isArea = m_sourceKind == DesktopAreaKind;
    settings->SetWizardSourceSelection(m_targetPage.GetPath(), isArea ? DesktopKind : m_sourceKind, isArea);
}

// Takes over the kind of source the model has at present. Without a model, without a screen
// capture source, or when no test below says yes, the kind already in m_sourceKind stays.
void CKeldraWizardPrpSht::ReadSourceKindFromModel()
{
    try
    {
        if (!HasModel())
            return;
        RefPtr<CKeldraSourceScreenCaptureModel> screen = GetModel()->GetScreenCaptureModel();
        if (!screen)
            return;
        // The tests run in turn and the first yes decides, so their order matters if the model
        // answers yes to more than one.
        if (screen->IsDesktopAreaSource())
            m_sourceKind = DesktopAreaKind;
        else if (screen->IsFullScreenSource())
            m_sourceKind = DesktopKind;
        else if (screen->IsActiveWindowSource())
            m_sourceKind = ActiveWindowKind;
        else if (screen->IsActiveClientSource())
            m_sourceKind = ActiveClientKind;
        else if (screen->IsSelectedWindowSource())
            m_sourceKind = PickedWindowKind;
    }
    catch (...)
    {
        // The stored kind stays.
    }
}

// Makes the model's source match the kind chosen in the wizard, asking the user for a window where
// one is still needed, and then closes the sheet with IDOK.
void CKeldraWizardPrpSht::OnSwitchToFullMode()
{
    try
    {
        RefPtr<CKeldraSourceScreenCaptureModel> screen = GetModel()->GetScreenCaptureModel();
        switch (m_sourceKind)
        {
        case DesktopKind:
            screen->SelectFullScreenSource();
            break;
        case ActiveWindowKind:
        case ActiveClientKind:
            // A window chosen earlier is kept. Only when the model has no window handle does the
            // user have to choose one.
            if (screen->GetSourceWindowHandle() == 0)
            {
                MinimizeForSourceSelection();
                try
                {
                    if (m_sourceKind == ActiveWindowKind)
                        screen->SelectActiveWindowSource();
                    else
                        screen->SelectActiveClientSource();
                }
                catch (...)
                {
                    // The sheet has to come back on failure as well, so it is restored before the
                    // exception goes on to the outer handler, which reports it.
                    RestoreAfterSourceSelection();
                    throw;
                }
                RestoreAfterSourceSelection();
            }
            break;
        case PickedWindowKind:
            // Without a picked window the user is asked to select one; answering No falls back to
            // the full screen, so the model still ends up with a source.
            if (!screen->IsSelectedWindowSource() || screen->GetSourceWindowHandle() == 0)
            {
                if (AfxMessageBox(KeldraWizardText(WizardTextSelectWindowFirst), MB_YESNO) == IDYES)
                    SelectSourceWindow();
                else
                    screen->SelectFullScreenSource();
            }
            break;
        case DesktopAreaKind:
            // An area is the full screen source with its region switched on, so the source is
            // selected first and the region enabled after it.
            screen->SelectFullScreenSource();
            screen->SetEnableRegion(TRUE);
            break;
        default:
            break;
        }
    }
    catch (const CVxException&)
    {
        AfxMessageBox(KeldraWizardError(WizardErrorSelectSourceFailed), MB_OK | MB_ICONERROR);
    }
    // Also reached after the error message above, so a source that could not be selected does not
    // keep the wizard open.
    EndDialog(IDOK);
}

void CKeldraWizardPrpSht::OnAlwaysStartWizard()
{
    KeldraGetApp()->SetStartInWizardMode(m_alwaysStartWizard.GetCheck() == BST_CHECKED);
}

void CKeldraWizardPrpSht::OnCaptureOptions()
{
    // The application's source model: while the wizard runs the main window holds none to pass
    // the command on to.
    RunReportingFailure([] {
        RefPtr<CKeldraSourceModel> source = ApplicationSource();
        RunKeldraCaptureOptions(*KeldraGetApp(), *source.Get());
    });
}

void CKeldraWizardPrpSht::RunSourceOptions()
{
    RunReportingFailure([] {
        // Declared before the dialog, the reference is released after it, so the model stays alive
        // as long as the dialog holds the plain pointer.
        RefPtr<CKeldraSourceModel> source = ApplicationSource();
        CKeldraSourceOptionsDlg dialog;
        dialog.SetModel(source.Get());
        dialog.DoModal();
    });
}

void CKeldraWizardPrpSht::OnToolsPlayer()
{
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_KELDRA_PLAYER));
    RunShowingText([&] {
        BOOL played = TRUE;
        {
            CMMPlayerDlg player(this, KeldraPlayerFeatures, icon);
            player.SetOpenFileFilter(GetMediaOpenFileFilter());
            played = KeldraRunPlayer(*KeldraGetApp(), player);
        }
        // Thrown only after the inner block has ended, so the player is already destroyed when the
        // failure leaves the lambda.
        if (!played)
            throw CVxException(KeldraWizardError(WizardErrorCannotPlay));
    });
    ::DestroyIcon(icon);
}

void CKeldraWizardPrpSht::OnToolsJoinFiles()
{
    // Without a handler of its own the command would reach the frame's, which lists the worklist.
    // A failure of the dialog (one that leaves its modal run) is shown here and goes no further.
    RunReportingFailure([&] {
        RefPtr<CKeldraAppSettingsModel> settings = KeldraRequireSettings();
        JoinFilesOptions options;
        settings->GetJoinFilesSettings(options);
        // The remembered options are reused but not their file list, so each run from the wizard
        // starts with no files.
        options.sourceFiles.RemoveAll();
        CMMConcatenateFilesDlg dialog(this);
        dialog.SetJoinFilesOptions(&options);
        dialog.DoModal();
        // The options are stored whichever way the dialog was closed, since the result of DoModal
        // is not looked at. An exception skips this line and leaves the settings as they were.
        settings->SetJoinFilesSettings(options);
    });
}

void CKeldraWizardPrpSht::OnHelp()
{
    // The page templates are numbered resources, so the template name holds the dialog id.
    CPropertyPage* page = GetActivePage();
    if (!page)
        return;
    ShowDialogHelp(static_cast<UINT>(reinterpret_cast<UINT_PTR>(page->m_psp.pszTemplate)));
}

// Serves all three tools. CaptureState gives -1 when there is no model, which the two comparisons
// do not cover, so HasModel is asked as well.
void CKeldraWizardPrpSht::OnUpdateTools(CCmdUI* pCmdUI)
{
    const int state = CaptureState();
    pCmdUI->Enable(HasModel() && state != CKeldraSourceModel::Capturing && state != CKeldraSourceModel::Paused);
}

// Takes the sheet off the screen, if the settings ask for it, before the user points at a window
// or an area. The wait of 100 ms happens either way and gives the windows beneath time to redraw.
// Each call needs a RestoreAfterSourceSelection after it, on failure too.
void CKeldraWizardPrpSht::MinimizeForSourceSelection()
{
    if (KeldraRequireSettings()->GetMinimizeOnSelectingSource())
    {
        ShowWindow(SW_HIDE);
        ShowWindow(SW_MINIMIZE);
    }
    ::Sleep(kSourceSelectionSettleMs);
}

void CKeldraWizardPrpSht::RestoreAfterSourceSelection()
{
    RefPtr<CKeldraAppSettingsModel> settings = KeldraRequireSettings();
    // Both settings must be on. With minimising on and activating off, the sheet is left minimised
    // for the user to bring back.
    if (settings->GetActivateAfterSelectingSource() && settings->GetMinimizeOnSelectingSource())
        BringToFront();
}

void CKeldraWizardPrpSht::BringToFront()
{
    KeldraBringToFront(*this);
}

// Lets the user pick a window with the sheet out of the way. A failure is passed on to the caller,
// but only after the sheet has been restored.
void CKeldraWizardPrpSht::SelectSourceWindow()
{
    MinimizeForSourceSelection();
    try
    {
        GetModel()->GetScreenCaptureModel()->SelectWindowTool();
    }
    catch (...)
    {
        RestoreAfterSourceSelection();
        throw;
    }
    RestoreAfterSourceSelection();
}

void CKeldraWizardPrpSht::SelectSourceArea()
{
    MinimizeForSourceSelection();
    try
    {
        GetModel()->GetScreenCaptureModel()->SelectDesktopAreaSource();
    }
    catch (...)
    {
        // As in SelectSourceWindow, the sheet is restored before the exception goes on, since the
        // last line is not reached then.
        RestoreAfterSourceSelection();
        throw;
    }
    RestoreAfterSourceSelection();
}

void CKeldraWizardPrpSht::CreateTrayIcon()
{
    // SetTrayStatus compares against this value, so it is set to idle together with the creation
    // of the icon.
    m_trayStatus = KeldraStatusIdle;
    CreateKeldraTrayIcon(m_trayIcon, this, kTrayIconId, kTrayMessage, KeldraRequireSettings().Get());
}

void CKeldraWizardPrpSht::SetTrayStatus(int status)
{
    // Callers may repeat a status freely: only a change redraws the icon.
    if (status == m_trayStatus)
        return;
    m_trayStatus = status;
    RefreshTrayIcon();
}

void CKeldraWizardPrpSht::RefreshTrayIcon()
{
    // A null model is passed when there is none, so the icon can be refreshed at any time, with or
    // without a source.
    ShowKeldraTrayState(m_trayIcon, m_trayStatus, HasModel() ? GetModel() : nullptr);
}

void CKeldraWizardPrpSht::BlinkTrayIcon(LONGLONG elapsedMs)
{
    // The clock decides from the elapsed time whether the next blink is due, and m_lastBlinkTime
    // carries its memory from one call to the next. Until then the icon keeps its state.
    if (KeldraAdvanceBlinkClock(elapsedMs, m_lastBlinkTime))
        m_trayIcon.SetState(KeldraBlinkedTrayState(m_trayIcon.GetState()));
}

LRESULT CKeldraWizardPrpSht::OnTrayNotify(WPARAM, LPARAM lParam)
{
    const KeldraTrayTexts texts = {
        KeldraWizardText(WizardTextAppName),
        {KeldraWizardText(WizardTextReady), KeldraWizardText(WizardTextCapturing), KeldraWizardText(WizardTextPaused)}};
    // The shell sends the mouse message that hit the icon in lParam; that is what is answered
    // here, according to the current status.
    AnswerKeldraTrayNotify(m_trayIcon, *this, m_trayMenuId, static_cast<UINT>(lParam), m_trayStatus, texts);
    return 0;
}

// Offers the messages of owner-drawn menus to the organizer before the message map sees them. What
// it does not take, and everything when there is no organizer, goes to the base class.
BOOL CKeldraWizardPrpSht::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (m_menuOrganizer && message == WM_MEASUREITEM)
    {
        LPMEASUREITEMSTRUCT item = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // WM_MEASUREITEM is also sent for owner-drawn controls, so only items of type ODT_MENU go
        // to the organizer.
        if (item && item->CtlType == ODT_MENU && m_menuOrganizer->OnMeasureItem(static_cast<int>(wParam), item))
        {
            *pResult = TRUE;
            return TRUE;
        }
    }
    if (m_menuOrganizer && message == WM_DRAWITEM &&
        m_menuOrganizer->OnDrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)))
    {
        *pResult = TRUE;
        return TRUE;
    }
    if (m_menuOrganizer && message == WM_MENUCHAR)
    {
        // Owner-drawn items have no mnemonics of the system's: the organizer knows them.
        const UINT key = static_cast<unsigned char>(::tolower(static_cast<unsigned char>(LOWORD(wParam))));
        const LRESULT chosen =
            m_menuOrganizer->OnMenuChar(key, HIWORD(wParam), CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
        // Zero means that the organizer found no item for the key, so the base class handles the
        // message.
        if (chosen)
        {
            *pResult = chosen;
            return TRUE;
        }
    }
    return CPropertySheet::OnWndMsg(message, wParam, lParam, pResult);
}

LRESULT CKeldraWizardPrpSht::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = Default();
    // A nonzero high word marks the window menu, whose items belong to the system and are left
    // alone.
    if (HIWORD(lParam))
        return result;
    HMENU popup = reinterpret_cast<HMENU>(wParam);
    CMenuCmdUI state;
    // Runs the sheet's update handlers for the items of the popup about to open, so each is
    // enabled according to the state at that moment.
    state.UpdatePopup(CMenu::FromHandle(popup), nullptr, this, TRUE);
    HMENU tools = m_mainMenu.m_hMenu ? ::GetSubMenu(m_mainMenu.m_hMenu, kToolsPopup) : nullptr;
    // The Tools popup is not prepared by the organizer, whether it comes from the main menu or
    // from the Tools button, so both handles are compared.
    if (m_menuOrganizer && popup != tools && popup != m_tools.GetPopupMenu())
        m_menuOrganizer->PreparePopup(CMenu::FromHandle(popup));
    return result;
}

// Ends the message here. Default is not called, since it would pass an unanswered context menu
// request on to the parent window.
LRESULT CKeldraWizardPrpSht::OnContextMenu(WPARAM, LPARAM)
{
    return 0;
}

void CKeldraWizardPrpSht::OnDestroy()
{
    Default();
    // The icon is removed while the window still exists. Otherwise it would linger in the
    // notification area until the mouse passed over it.
    m_trayIcon.Hide();
    m_trayIcon.RemoveAllStates();
    try
    {
        // Works although the windows are going away, because the path and the kind come from
        // members and not from the controls.
        SaveSourceSelection();
    }
    catch (...)
    {
        // The selection is remembered another time.
    }
}

// The answer -1 stands for having no model, so a caller can ask without checking for one first.
int CKeldraWizardPrpSht::CaptureState() const
{
    return HasModel() ? GetModel()->GetCaptureState() : -1;
}
