/*
 * Builds the main window from its bars, panes and tray icon, connects them to the application's
 * models, and carries a close through its stages. Creation runs from the inside out: the preview
 * view comes with the base class's OnCreate, then bars, menu images, worklist pane and tray icon,
 * and AttachViews binds the models once those windows exist. OnDestroy takes the bindings down
 * again while the child windows are still there. A close may need several passes: OnClose can
 * return early and be entered again through a posted WM_CLOSE, with m_endAfterDialogs and
 * m_askingBeforeEnd remembering how far the end has come.
 */
#include "CKeldraMainFrame.h"

#include <dde.h>

#include "CKeldraAboutDlg.h"
#include "CKeldraApp.h"
#include "CKeldraPreferencesDlg.h"
#include "CKeldraPreviewView.h"
#include "CKeldraSourcePreviewModel.h"
#include "CCmdUI.h"
#include "CMMPlayerDlg.h"
#include "VxErrorTexts.h"
#include "CVxException.h"
#include "CVxExceptionKinds.h"
#include "CVxTipOfTheDayDlg.h"
#include "CXTWindowPos.h"
#include "KeldraAppConstants.h"
#include "KeldraFrameErrorBox.h"
#include "KeldraFrameTexts.h"
#include "KeldraLongWork.h"
#include "KeldraPlayerRun.h"
#include "KeldraShellResources.h"
#include "KeldraTrayIcon.h"
#include "KeldraWindowFront.h"
#include "KfwMessages.h"

namespace {

const char kFrameClass[] = "KeldraMainFrame";
// LoadBarState in OnCreate and SaveBarState in SaveLayout must use the same section name, or the
// saved docking state is not found at the next start.
const char kBarSection[] = "Toolbars";
// Pixels of this light grey (192, 192, 192) become transparent in the image lists, so the bitmaps
// must use exactly this colour as their background.
const COLORREF kImageMask = RGB(0xC0, 0xC0, 0xC0);
const int kImageWidth = 16;
const int kImageHeight = 15;
const int kWorklistPaneWidth = 175;
// Comes back as wParam of kTrayMessage; OnTrayNotify ignores a notification that carries another
// id.
const UINT kTrayIconId = 1;

// The four bars in the order of the frame's members: id, title, resource, disabled images.
struct BarInfo
{
    UINT id;
    KeldraFrameTextId title;
    // Names two resources at once: the tool bar layout that LoadToolBar reads and the bitmap with
    // the normal images. Both must exist under the same id.
    UINT resource;
    UINT disabled;
};
// An index into this table is also the index into m_toolBars, and twice that index leads to the
// bar's images in m_barImages. Capture, at index 2, therefore has its normal images in slot 4 and
// its disabled ones in slot 5. A change of order here must be made in those arrays' uses and in
// kDockOrder too.
const BarInfo kBars[4] = {
    {ID_KELDRA_STANDARD_BAR, FrameTextStandardBar, IDR_KELDRA_STANDARD_BAR, IDB_KELDRA_STANDARD_BAR_DISABLED},
    {ID_KELDRA_WORKLIST_BAR, FrameTextWorklistBar, IDR_KELDRA_WORKLIST_BAR, IDB_KELDRA_WORKLIST_BAR_DISABLED},
    {ID_KELDRA_CAPTURE_BAR, FrameTextCaptureBar, IDR_KELDRA_CAPTURE_BAR, IDB_KELDRA_CAPTURE_BAR_DISABLED},
    {ID_KELDRA_SOURCE_BAR, FrameTextSourceBar, IDR_KELDRA_SOURCE_BAR, IDB_KELDRA_SOURCE_BAR_DISABLED},
};
// Docking order, left to right on the top row: Standard, Worklist, Source, Capture.
const int kDockOrder[4] = {0, 1, 3, 2};

// A click ends the pending modes (menus, captured mouse) of other windows, as the system does
// for a window that takes the click itself.
void CancelModes(HWND clicked)
{
    // GetCapture answers for the calling thread, so a capture held by another program's window is
    // not seen. A click in the capturing window itself leaves its mode alone.
    HWND capture = ::GetCapture();
    if (capture && capture != clicked)
        ::SendMessageA(capture, WM_CANCELMODE, 0, 0);
}

// EnumChildWindows also visits the children of children, so the panes' and bars' inner windows get
// the message as well.
BOOL CALLBACK ForwardPalette(HWND child, LPARAM)
{
    ::SendMessageA(child, WM_QUERYNEWPALETTE, 0, 0);
    // TRUE keeps the enumeration going; FALSE would end it at this child.
    return TRUE;
}

} // namespace

// The range entries depend on the numeric order of the command ids: an id placed between two ends
// of a range is routed to that range's handler. Handlers that take the id are entered as ranges
// even for a single command, as ID_KELDRA_SOURCE_DESKTOP to itself, because ON_COMMAND passes no
// id.
BEGIN_MESSAGE_MAP(CKeldraMainFrame, SECFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_NCDESTROY, OnNcDestroyMessage)
    ON_MESSAGE(WM_ENABLE, OnEnableMessage)
    ON_MESSAGE(WM_QUERYNEWPALETTE, OnQueryNewPalette)
    ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSessionMessage)
    ON_MESSAGE(WM_ENDSESSION, OnEndSessionMessage)
    ON_MESSAGE(WM_DDE_INITIATE, OnDDEInitiateMessage)
    ON_MESSAGE(WM_DDE_EXECUTE, OnDDEExecuteMessage)
    ON_MESSAGE(WM_DDE_TERMINATE, OnDDETerminateMessage)
    ON_REGISTERED_MESSAGE(ShowMainWindowMessage, OnShowMainWindow)
    ON_MESSAGE(kTrayMessage, OnTrayNotify)
    ON_WM_SIZE()
    ON_COMMAND(ID_KELDRA_TOOLS_PLAYER, OnToolsPlayer)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_TOOLS_PLAYER, OnUpdateToolsCommand)
    ON_COMMAND(ID_KELDRA_TOOLS_REPLACE_AUDIO, OnToolsReplaceAudio)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_TOOLS_REPLACE_AUDIO, OnUpdateToolsCommand)
    ON_COMMAND(ID_KELDRA_TOOLS_JOIN_FILES, OnToolsJoinFiles)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_TOOLS_JOIN_FILES, OnUpdateToolsCommand)
    ON_COMMAND(ID_KELDRA_HELP_CONTENTS, OnHelpContents)
    ON_COMMAND(ID_KELDRA_DEFAULT_HELP, OnHelpContents)
    ON_COMMAND(ID_KELDRA_HELP_TIP_OF_THE_DAY, OnHelpTipOfTheDay)
    ON_COMMAND(ID_KELDRA_HELP_WEB_SITE, OnHelpWebSite)
    ON_COMMAND(ID_KELDRA_HELP_ABOUT, OnHelpAbout)
    ON_COMMAND(ID_KELDRA_FILE_PREFERENCES, OnFilePreferences)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_FILE_PREFERENCES, OnUpdateFilePreferences)

    ON_COMMAND_RANGE(ID_KELDRA_NEW_VIDEO_RECORDING, ID_KELDRA_EXPORT_WORKLIST, OnWorklistCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_KELDRA_NEW_VIDEO_RECORDING, ID_KELDRA_EXPORT_WORKLIST, OnUpdateWorklistCommand)
    ON_COMMAND_RANGE(ID_KELDRA_NEW_WORKLIST, ID_KELDRA_OPEN_WORKLIST, OnWorklistCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_KELDRA_NEW_WORKLIST, ID_KELDRA_OPEN_WORKLIST, OnUpdateWorklistCommand)
    ON_COMMAND_RANGE(ID_KELDRA_SAVE_WORKLIST_AS, ID_KELDRA_SAVE_WORKLIST, OnWorklistCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_KELDRA_SAVE_WORKLIST_AS, ID_KELDRA_SAVE_WORKLIST, OnUpdateWorklistCommand)
    ON_COMMAND(ID_KELDRA_CAPTURE_START, OnCaptureStart)
    ON_COMMAND(ID_KELDRA_CAPTURE_STOP, OnCaptureStop)
    ON_COMMAND(ID_KELDRA_CAPTURE_PAUSE, OnCapturePause)
    ON_COMMAND(ID_KELDRA_CAPTURE_RESUME, OnCaptureResume)
    ON_COMMAND(ID_KELDRA_CAPTURE_NEXT_FRAME, OnCaptureNextFrame)
    ON_UPDATE_COMMAND_UI_RANGE(ID_KELDRA_CAPTURE_START, ID_KELDRA_CAPTURE_STOP, OnUpdateCaptureCommand)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_CAPTURE_NEXT_FRAME, OnUpdateCaptureCommand)
    ON_COMMAND(ID_KELDRA_PREVIEW_ENABLED, OnPreviewToggle)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_PREVIEW_ENABLED, OnUpdatePreviewToggle)
    ON_COMMAND_RANGE(ID_KELDRA_PREVIEW_FILTER_NONE, ID_KELDRA_PREVIEW_FILTER_NO_AUDIO, OnPreviewFilter)
    ON_UPDATE_COMMAND_UI_RANGE(ID_KELDRA_PREVIEW_FILTER_NONE, ID_KELDRA_PREVIEW_FILTER_NO_AUDIO, OnUpdatePreviewFilter)
    ON_COMMAND_RANGE(ID_KELDRA_PREVIEW_FIT, ID_KELDRA_PREVIEW_200, OnPreviewSizeMode)
    ON_UPDATE_COMMAND_UI_RANGE(ID_KELDRA_PREVIEW_FIT, ID_KELDRA_PREVIEW_200, OnUpdatePreviewSizeMode)
    ON_COMMAND_RANGE(ID_KELDRA_SOURCE_DESKTOP, ID_KELDRA_SOURCE_DESKTOP, OnSourceCommand)
    ON_COMMAND_RANGE(ID_KELDRA_SOURCE_SELECTED_WINDOW, ID_KELDRA_SOURCE_SELECTED_WINDOW, OnSourceCommand)
    ON_COMMAND_RANGE(ID_KELDRA_SOURCE_ACTIVE_WINDOW, ID_KELDRA_SOURCE_ACTIVE_CLIENT, OnSourceCommand)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_SOURCE_DESKTOP, OnUpdateSourceCommand)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_SOURCE_SELECTED_WINDOW, OnUpdateSourceCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_KELDRA_SOURCE_ACTIVE_WINDOW, ID_KELDRA_SOURCE_ACTIVE_CLIENT, OnUpdateSourceCommand)
    ON_COMMAND(ID_KELDRA_VIEW_WORKLIST, OnViewWorklist)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_VIEW_WORKLIST, OnUpdateViewWorklist)
    ON_COMMAND_RANGE(ID_KELDRA_VIEW_STANDARD_BAR, ID_KELDRA_VIEW_STANDARD_BAR, OnViewToolBar)
    ON_COMMAND_RANGE(ID_KELDRA_VIEW_WORKLIST_BAR, ID_KELDRA_VIEW_CAPTURE_BAR, OnViewToolBar)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_VIEW_STANDARD_BAR, OnUpdateViewToolBar)
    ON_UPDATE_COMMAND_UI_RANGE(ID_KELDRA_VIEW_WORKLIST_BAR, ID_KELDRA_VIEW_CAPTURE_BAR, OnUpdateViewToolBar)
    ON_COMMAND(ID_KELDRA_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_APP_EXIT, OnUpdateAppExit)
    ON_COMMAND(ID_KELDRA_SOURCE_CLIPPING, OnSourceClipping)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_SOURCE_CLIPPING, OnUpdateSourceDialog)
    ON_COMMAND(ID_KELDRA_SOURCE_OPTIONS, OnSourceOptions)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_SOURCE_OPTIONS, OnUpdateSourceDialog)
    ON_COMMAND(ID_KELDRA_CAPTURE_OPTIONS, OnCaptureOptions)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_CAPTURE_OPTIONS, OnUpdateCaptureOptions)
    ON_COMMAND(ID_KELDRA_FILE_WIZARD, OnFileWizard)
    ON_UPDATE_COMMAND_UI(ID_KELDRA_FILE_WIZARD, OnUpdateFileWizard)
END_MESSAGE_MAP()

const char CKeldraMainFrame::kEndOnItsWayProperty[] = "KeldraEndOnItsWay";
const char CKeldraMainFrame::kEndHeldByProperty[] = "KeldraEndHeldBy";

CKeldraMainFrame::CKeldraMainFrame() = default;

CKeldraMainFrame::~CKeldraMainFrame() = default;

// Registers the frame's own window class, with the program's icon, before the window is created.
// FALSE from the registration or from the base class stops the creation.
BOOL CKeldraMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_KELDRA_MAINFRAME));
    if (!RegisterFrameworkClass(kFrameClass, 0, nullptr, nullptr, icon))
        return FALSE;
    if (!SECFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Set after the base class has had its turn, so that the name given here is the one the window
    // is created with.
    cs.lpszClass = kFrameClass;
    // Without this the framework would compose the caption from a document title; here UpdateTitle
    // alone decides the text.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    // Keeps the frame's own painting out of the areas its bars and panes cover, which would
    // otherwise flicker.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL CKeldraMainFrame::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    // Works on a copy, so the caller's context keeps its own view class when the preview view's
    // class is put in below.
    CCreateContext context;
    if (pContext)
        context = *pContext;
    context.m_pNewViewClass = RUNTIME_CLASS(CKeldraPreviewView);
    // The id AFX_IDW_PANE_FIRST marks the window to which the frame's layout gives the space the
    // bars leave over; with another id the view would not fill the client area.
    m_previewView = static_cast<CKeldraPreviewView*>(CreateView(&context, AFX_IDW_PANE_FIRST));
    if (!m_previewView)
        return FALSE;
    m_previewView->m_nIDHelp = ID_KELDRA_PREVIEW_HELP;
    // The view draws a sunken edge of its own, so the frame's is taken off to avoid a double
    // border. SWP_FRAMECHANGED makes the system recompute the frame for the changed style.
    if (m_previewView->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return TRUE;
}

// Each step that fails answers -1, which makes the system abandon the window. The base call comes
// first because it creates the client area through OnCreateClient, so m_previewView is set when
// AttachViews needs its handle.
int CKeldraMainFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (SECFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!CreateStatusBar())
        return -1;
    // Has to precede the docking calls below, since it creates the dock bars at the frame's edges
    // that the tool bars and the worklist pane are put into.
    EnableDocking(CBRS_ALIGN_ANY);
    if (!CreateToolBars())
        return -1;
    if (!m_menuOrganizer.AttachFrameWnd(this) ||
        !SetMenuImages(IDR_KELDRA_MENU_IMAGES, IDB_KELDRA_MENU_IMAGES_DISABLED, FALSE))
        return -1;
    if (!CreateWorklistPane() || !CreateTrayIcon())
        return -1;
    // Needs the preview view and the worklist pane in place: it passes on the view's window handle
    // and gives both their models.
    AttachViews();
    // Comes after all bars and the pane are created and docked, because the stored state refers to
    // them by id. What it finds replaces the default places chosen above; at a first start those
    // defaults remain.
    LoadBarState(kBarSection);
    UpdateTitle();
    if (!SetMenuImages(IDR_KELDRA_LIST_MENU_IMAGES, IDB_KELDRA_LIST_MENU_IMAGES_DISABLED, TRUE))
        return -1;
    return 0;
}

// Creates the bar at `index` with its title and two image lists, but does not dock it;
// CreateToolBars does that once all four exist.
BOOL CKeldraMainFrame::CreateToolBar(int index)
{
    const BarInfo& info = kBars[index];
    SECToolBarEx& bar = m_toolBars[index];
    if (!bar.CreateEx(this, TBSTYLE_FLAT,
                      WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_GRIPPER | CBRS_TOOLTIPS |
                          CBRS_FLYBY,
                      CRect(0, 0, 0, 0), info.id) ||
        !bar.LoadToolBar(info.resource))
        return FALSE;
    bar.SetWindowText(KeldraFrameText(info.title));
    // Taken after LoadToolBar, which puts the buttons in; before it there would be none to count.
    int count = bar.GetCount();
    CVxImageList& normal = m_barImages[2 * index];
    CVxImageList& disabled = m_barImages[2 * index + 1];
    if (!normal.CreateFromBitmap(info.resource, kImageWidth, kImageHeight, count, kImageMask, ILC_COLOR24 | ILC_MASK) ||
        !disabled.CreateFromBitmap(info.disabled, kImageWidth, kImageHeight, count, kImageMask, ILC_COLOR24 | ILC_MASK))
        return FALSE;
    // A tool bar control keeps just the handle of an image list and does not own it. The lists are
    // therefore members of the frame, which live as long as the bar uses them.
    bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normal.GetSafeHandle()));
    bar.SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled.GetSafeHandle()));
    // Narrower than the frame's own setting: the frame accepts bars on any side, but these go to
    // the top or bottom edge only.
    bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    return TRUE;
}

// Creates all four bars first and then docks them one by one, each placed by the position of the
// one before it. The docking order differs from the index order: Source (3) goes in before Capture
// (2).
BOOL CKeldraMainFrame::CreateToolBars()
{
    for (int i = 0; i < 4; ++i)
    {
        if (!CreateToolBar(i))
            return FALSE;
    }
    DockControlBar(&m_toolBars[kDockOrder[0]]);
    for (int i = 1; i < 4; ++i)
    {
        // Right of the previous bar: its rectangle after a layout, moved right by its own width.
        RecalcLayout();
        CRect drop;
        m_toolBars[kDockOrder[i - 1]].GetWindowRect(&drop);
        // Moves the rectangle sideways only, so the next bar lands on the same row. A previous bar
        // from x = 100 to 340 is 240 wide and gives a drop rectangle from 340 to 580.
        drop.OffsetRect(drop.Width(), 0);
        DockControlBar(&m_toolBars[kDockOrder[i]], AFX_IDW_DOCKBAR_TOP, &drop);
    }
    return TRUE;
}

// Called twice by OnCreate, with `add` FALSE for the first set of images and TRUE for the second,
// so the two calls must keep that order. Any failure here makes the frame's creation fail.
BOOL CKeldraMainFrame::SetMenuImages(UINT barId, UINT disabledId, BOOL add)
{
    // A bar that is never shown carries the menus' images to the organizer, which copies them.
    SECToolBar bar;
    CVxImageList normal;
    CVxImageList disabled;
    if (!bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), barId) ||
        !bar.LoadToolBar(barId))
        return FALSE;
    int count = bar.GetCount();
    if (!normal.CreateFromBitmap(barId, kImageWidth, kImageHeight, count, kImageMask, ILC_COLOR24 | ILC_MASK) ||
        !disabled.CreateFromBitmap(disabledId, kImageWidth, kImageHeight, count, kImageMask, ILC_COLOR24 | ILC_MASK))
        return FALSE;
    bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normal.GetSafeHandle()));
    bar.SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled.GetSafeHandle()));
    BOOL set = m_menuOrganizer.SetToolBarImages(&bar, add);
    // The window is destroyed while the image lists it refers to still exist. Left to the end of
    // the function, the lists would go first, since locals are destroyed in the reverse of their
    // declaration.
    bar.DestroyWindow();
    return set;
}

BOOL CKeldraMainFrame::CreateWorklistPane()
{
    if (!m_worklistPane.Create(this, KeldraFrameText(FrameTextWorklistPane), WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0,
                               ID_KELDRA_WORKLIST_PANE))
        return FALSE;
    m_worklistPane.EnableDocking(CBRS_ALIGN_ANY);
    // This is the starting place and width; LoadBarState, later in OnCreate, can put the pane
    // elsewhere.
    DockControlBarEx(&m_worklistPane, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, kWorklistPaneWidth);
    return TRUE;
}

// Without an application object the settings stay null and are passed on as null. A FALSE answer
// makes OnCreate abandon the frame.
BOOL CKeldraMainFrame::CreateTrayIcon()
{
    RefPtr<CKeldraAppSettingsModel> settings;
    if (CKeldraApp* app = KeldraGetApp())
        app->GetSettingsModel(settings);
    return CreateKeldraTrayIcon(m_trayIcon, this, kTrayIconId, kTrayMessage, settings.Get());
}

BOOL CKeldraMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // The framework shows this function messages for the frame's child windows too, so `hwnd` may
    // be a bar, a pane or the preview. The message is not consumed: the click still reaches its
    // window.
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_NCLBUTTONDOWN)
        CancelModes(pMsg->hwnd);
    // The base frame translates keyboard messages with the accelerators (table 128, loaded with
    // the frame) only while the frame is enabled.
    return SECFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CKeldraMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo)
{
    // Commands and update requests can arrive while the pane has no window yet or no longer has
    // one, so the handle is tested before its visibility. A command the pane does not handle goes
    // on to the frame.
    if (m_worklistPane.m_hWnd && m_worklistPane.IsWindowVisible() &&
        m_worklistPane.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return SECFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The frame's child windows get the message first, their answers are ignored, and the frame's own
// result is that of the default handling.
LRESULT CKeldraMainFrame::OnQueryNewPalette(WPARAM, LPARAM)
{
    ::EnumChildWindows(m_hWnd, &ForwardPalette, 0);
    return Default();
}

LRESULT CKeldraMainFrame::OnShowMainWindow(WPARAM, LPARAM)
{
    // A disabled frame has a modal dialog over it; it is then not shown or moved, and just the
    // request for the foreground is made.
    if (IsWindowEnabled())
        KeldraShowAtItsPlace(*this);
    ::SetForegroundWindow(m_hWnd);
    return 0;
}

void CKeldraMainFrame::ShowAndActivate()
{
    KeldraBringToFront(*this);
}

void CKeldraMainFrame::RestoreWindowPlacement()
{
    CXTWindowPos().RestoreWindowPos(this, SW_SHOWMAXIMIZED);
    // SaveLayout stores the placement only when this is set, so a frame that was never placed from
    // the profile does not overwrite what is stored there.
    m_placementRestored = TRUE;
}

// Depends on its arguments alone, so it can be called without a window. `selectedPath` is read
// only when `selectedCount` is 1; for none or several selected items the shorter title is built.
CString CKeldraMainFrame::BuildTitle(const CString& worklistTitle, int selectedCount, const CString& selectedPath)
{
    CString appName = KeldraFrameText(FrameTextAppName);
    CString title;
    if (selectedCount == 1)
    {
        // For "C:\clips\a.avi" the last backslash is at index 8, and Mid(9) gives "a.avi". A name
        // without a backslash gives -1, so Mid(0) keeps it whole.
        CString fileName = selectedPath.Mid(selectedPath.ReverseFind('\\') + 1);
        // The text must take its three strings in this order: application, worklist, file. The
        // casts are needed because Format has variable arguments and converts nothing by itself.
        title.Format(KeldraFrameText(FrameTextTitleWithItem), static_cast<LPCSTR>(appName),
                     static_cast<LPCSTR>(worklistTitle), static_cast<LPCSTR>(fileName));
    }
    else
    {
        title.Format(KeldraFrameText(FrameTextTitle), static_cast<LPCSTR>(appName), static_cast<LPCSTR>(worklistTitle));
    }
    return title;
}

// Binding of the panes and views to the application's models; the frame holds no model
// reference of its own.
void CKeldraMainFrame::AttachViews()
{
    CKeldraApp* app = KeldraGetApp();
    if (!app)
        return;
    // Each AddObserver in this function needs its RemoveObserver in DetachViews.
    app->AddObserver(this);
    CKeldraSourceModel::SetPreviewWindow(m_previewView->m_hWnd);
    RefPtr<CKeldraProjectModel> project;
    app->GetProjectModel(project);
    if (project)
        project->AddObserver(this);
    // The worklist pane and its list show the worklist.
    m_worklistPane.SetModel(project.Get());
    m_worklistPane.GetThumbnailView()->SetModel(project.Get());
    RefPtr<CKeldraSourceModel> source;
    app->GetSourceModel(source);
    // Without a source model the frame's HasModel() stays false, and the handlers that depend on
    // the capture state test for that.
    if (source)
    {
        SetModel(source.Get());
        m_previewView->SetModel(source.Get());
    }
    RefPtr<CVxHotkeyWnd> hotkeys;
    app->GetHotkeyWnd(hotkeys);
    if (hotkeys)
        hotkeys->AddObserver(this);
}

// Undoes the registrations of AttachViews. It asks the application for the models again, so these
// must be the same objects as at the binding; a registration left behind would send broadcasts to
// a destroyed frame.
void CKeldraMainFrame::DetachViews()
{
    CKeldraApp* app = KeldraGetApp();
    if (!app)
        return;
    app->RemoveObserver(this);
    RefPtr<CKeldraProjectModel> project;
    app->GetProjectModel(project);
    if (project)
        project->RemoveObserver(this);
    m_worklistPane.SetModel(nullptr);
    // The list may already be gone when the frame is being destroyed, hence the test that
    // AttachViews does without.
    if (CKeldraProjectThumbnailView* list = m_worklistPane.GetThumbnailView())
        list->SetModel(nullptr);
    RefPtr<CVxHotkeyWnd> hotkeys;
    app->GetHotkeyWnd(hotkeys);
    if (hotkeys)
        hotkeys->RemoveObserver(this);
}

void CKeldraMainFrame::UpdateTitle()
{
    CKeldraApp* app = KeldraGetApp();
    // Makes the call harmless before the frame has its window and after it has lost it.
    if (!m_hWnd || !app)
        return;
    int selected = 0;
    CString path;
    RefPtr<CKeldraProjectModel> project;
    app->GetProjectModel(project);
    if (project)
    {
        selected = project->GetSelectedCount();
        // The first selected index is used only when exactly one item is selected, so it names a
        // real item. In the other cases the path stays empty and BuildTitle does not look at it.
        if (selected == 1)
            path = project->GetItem(project->GetFirstSelectedIndex())->GetFileName();
    }
    CString title = BuildTitle(app->GetWorklistTitle(), selected, path);
    CString current;
    GetWindowText(current);
    // Setting an unchanged title would repaint the caption for nothing at each call.
    if (current != title)
        SetWindowText(title);
}

// Stops whatever the action throws, so that no exception passes out through a message handler. A
// CVxException is shown with its own text, anything else with the text for an unknown error.
template <class Action>
void CKeldraMainFrame::RunReportingFailure(Action action)
{
    try
    {
        action();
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

// One pass of the program's end; it destroys the frame only when no stage has to wait and nobody
// refuses. The order is long work, dialogs, wizard, then recording and worklist. A stage that must
// finish first marks the end as on its way and returns, and a later WM_CLOSE starts the next pass
// from the top.
void CKeldraMainFrame::OnClose()
{
    // Whatever held an earlier close, this one asks anew.
    MarkEndHeldBy(nullptr);
    // A close sent while a long work answers the windows comes again once that work has ended:
    // the frame is not torn down under it.
    if (KeldraLongWork::InProgress())
    {
        MarkEndOnItsWay(TRUE);
        PostMessage(WM_CLOSE);
        return;
    }
    // A further close while the question of an end waits for its answer asks nothing more: the
    // answer to the question that is open decides.
    if (m_askingBeforeEnd)
        return;
    const BOOL wizardRuns = m_hiddenForWizard && m_wizard.m_hWnd;
    // Dialogs are asked once per end. With one dialog open, the first pass gets its agreement,
    // sets Waiting and returns because the frame is disabled. When the dialog's run returns,
    // OnEnableMessage sets Posted and posts a close; that pass skips this block, resets the state
    // to None and goes on to the worklist question.
    if (m_endAfterDialogs == EndAfterDialogs::None)
    {
        const KeldraDialogsEnd dialogs = CloseDialogsForEnd();
        if (dialogs.answer != KeldraDialogsEnd::Agreed)
        {
            // An earlier pass may have marked the close as on its way; now that it is refused, the
            // mark must go, or other programs would wait for an end that does not come.
            MarkEndOnItsWay(FALSE);
            if (dialogs.answer == KeldraDialogsEnd::CannotCloseNow)
                MarkEndHeldBy(dialogs.stays);
            return;
        }
        // With the wizard running no wait is started here, since the branch for the wizard below
        // brings its own later close.
        if (dialogs.ended > 0 && !wizardRuns)
            m_endAfterDialogs = EndAfterDialogs::Waiting;
    }
    // The dialogs that agreed go once their runs have returned, and the frame takes input again;
    // the end goes on then (OnEnableMessage), not under their runs.
    if (m_endAfterDialogs != EndAfterDialogs::None)
    {
        if (!IsWindowEnabled())
        {
            // A posted close can find the frame disabled again by a new dialog. Going back to
            // Waiting lets the next enabling post the close once more; in the state Posted it
            // would be ignored.
            m_endAfterDialogs = EndAfterDialogs::Waiting;
            MarkEndOnItsWay(TRUE);
            return;
        }
        m_endAfterDialogs = EndAfterDialogs::None;
    }
    // While the wizard runs over the hidden frame, the close ends it as its Exit does (a recording
    // stopped first); the close that its end posts asks what this one would, with the wizard gone.
    if (wizardRuns)
    {
        MarkEndOnItsWay(TRUE);
        StopRecordingForEnd();
        m_wizard.EndDialog(IDCANCEL);
        return;
    }
    if (!ReadyForEnd())
    {
        MarkEndOnItsWay(FALSE);
        ShowAfterWizard();
        return;
    }
    // The layout is read from the live bars and window, so it has to be saved before they are
    // destroyed.
    SaveLayout();
    DestroyWindow();
}

// Posts the close instead of handling it here, because the frame is enabled while the dialog's
// modal run is still unwinding on the stack.
LRESULT CKeldraMainFrame::OnEnableMessage(WPARAM enabled, LPARAM)
{
    if (enabled && m_endAfterDialogs == EndAfterDialogs::Waiting)
    {
        // Leaving Waiting at once keeps a second WM_ENABLE from posting another close for the same
        // end.
        m_endAfterDialogs = EndAfterDialogs::Posted;
        PostMessage(WM_CLOSE);
    }
    return Default();
}

KeldraDialogsEnd CKeldraMainFrame::CloseDialogsForEnd()
{
    // The dialogs' questions run message loops of their own, in which another WM_CLOSE can reach
    // the frame; the flag makes OnClose return at once then.
    m_askingBeforeEnd = TRUE;
    const KeldraDialogsEnd dialogs = KeldraCloseDialogsForEnd(m_hWnd, m_wizard.m_hWnd);
    m_askingBeforeEnd = FALSE;
    return dialogs;
}

void CKeldraMainFrame::MarkEndOnItsWay(BOOL onItsWay)
{
    // The frame's own handle serves as a value that is not null, since a reader gets null for a
    // property that is absent.
    if (onItsWay)
        ::SetPropA(m_hWnd, kEndOnItsWayProperty, m_hWnd);
    else
        ::RemovePropA(m_hWnd, kEndOnItsWayProperty);
}

void CKeldraMainFrame::MarkEndHeldBy(HWND dialog)
{
    if (dialog)
        ::SetPropA(m_hWnd, kEndHeldByProperty, dialog);
    else
        ::RemovePropA(m_hWnd, kEndHeldByProperty);
}

// Stops the recording before anything is asked, so a Cancel keeps the program but not the
// recording. The flag covers the stopping as well as the question, and is cleared before the
// answer is returned so that a refused end can be tried again.
BOOL CKeldraMainFrame::ReadyForEnd()
{
    m_askingBeforeEnd = TRUE;
    // While it recorded, the frame waited minimised and another window may have taken the
    // keyboard (under a window manager, the platform's tray window): a question owned by a
    // minimised frame would open where the user cannot answer it. The frame comes back first, and
    // has the keyboard before the question opens, so that it gets it back once the question is
    // answered Cancel.
    if (StopRecordingForEnd() && !m_hiddenForWizard)
    {
        ShowAndActivate();
        KeldraLetActivationArrive();
    }
    const BOOL agreed = SaveWorklistBeforeEnd();
    m_askingBeforeEnd = FALSE;
    return agreed;
}

BOOL CKeldraMainFrame::SaveWorklistBeforeEnd()
{
    CKeldraApp* app = KeldraGetApp();
    // A worklist that has no file yet is not asked about; the end is simply agreed to.
    if (!app || app->GetWorklistPath().IsEmpty())
        return TRUE;
    try
    {
        RefPtr<CKeldraAppState> state;
        app->GetCurrentState(state);
        // A FALSE answer means there is nothing to write and the end still goes on; a Cancel does
        // not come back this way but as the exception caught below.
        if (state->SaveModified())
            state->SaveWorklist();
        return TRUE;
    }
    catch (const CVxUserAbortException&)
    {
        // The user's Cancel is no failure, so it is handled ahead of the general exception and
        // shows no error box.
        return FALSE;
    }
    catch (const CVxException& error)
    {
        // The worklist could not be written: the program stays open so nothing is lost.
        ShowFrameError(error.GetText(), FrameTextSaveWorklistFailed);
    }
    catch (...)
    {
        ShowFrameError(nullptr, FrameTextSaveWorklistFailed);
    }
    return FALSE;
}

void CKeldraMainFrame::SaveLayout()
{
    // The floating bars hidden while the wizard runs are the user's still: the state the wizard's
    // coming saved stands for them.
    if (!m_hiddenForWizard)
        SaveBarState(kBarSection);
    if (m_placementRestored)
        CXTWindowPos().SaveWindowPos(this);
}

void CKeldraMainFrame::StorePreviewOnStart()
{
    CKeldraApp* app = KeldraGetApp();
    RefPtr<CKeldraAppSettingsModel> settings;
    if (app)
        app->GetSettingsModel(settings);
    if (HasModel() && settings)
        settings->SetPreviewOnStart(GetModel()->GetPreviewModel()->IsPreviewOn());
}

// Cuts the application and the models loose from the window before the base class finishes its
// destruction. The preview is stopped while the frame still has its model.
void CKeldraMainFrame::OnDestroy()
{
    CKeldraApp* app = KeldraGetApp();
    if (app)
    {
        app->ClearMainWindow();
        app->UnregisterHotkeys();
    }
    CKeldraSourceModel::EnableNotifications(FALSE);
    CKeldraSourceModel::SetPreviewWindow(nullptr);
    if (HasModel())
    {
        try
        {
            // Must come before StopPreview; asked afterwards, the preview would be off and the
            // next start would not bring it back.
            StorePreviewOnStart();
            GetModel()->GetPreviewModel()->StopPreview();
        }
        catch (const CVxException&)
        {
            // The window goes whatever the preview says.
        }
    }
    DetachViews();
    SECFrameWnd::OnDestroy();
    // Ends the message loop, but only if this frame is still the application's main window.
    if (app && app->m_pMainWnd == this)
        ::PostQuitMessage(0);
}

LRESULT CKeldraMainFrame::OnNcDestroyMessage(WPARAM, LPARAM)
{
    MarkEndOnItsWay(FALSE);
    MarkEndHeldBy(nullptr);
    return Default();
}

LRESULT CKeldraMainFrame::OnDDEInitiateMessage(WPARAM, LPARAM)
{
    // The application's hidden DDE window receives the same broadcast and answers it; a second
    // answer from the frame would open a second conversation.
    return 0;
}

// Passes the command to the application's DDE window, which holds the conversation because it
// answered the initiate message. While the frame is disabled by a dialog, or without that window,
// the framework's own handler takes it.
LRESULT CKeldraMainFrame::OnDDEExecuteMessage(WPARAM wParam, LPARAM lParam)
{
    RefPtr<CVxDDEWnd> dde;
    if (CKeldraApp* app = KeldraGetApp())
        app->GetDDEWnd(dde);
    if (!IsWindowEnabled() || !dde || !dde->m_hWnd)
        return CFrameWnd::OnDDEExecute(wParam, lParam);
    return dde->SendMessage(WM_DDE_EXECUTE, wParam, lParam);
}

LRESULT CKeldraMainFrame::OnDDETerminateMessage(WPARAM wParam, LPARAM lParam)
{
    RefPtr<CVxDDEWnd> dde;
    if (CKeldraApp* app = KeldraGetApp())
        app->GetDDEWnd(dde);
    // The same condition as for execute, so both kinds of message are passed on or kept under the
    // same circumstances.
    if (!IsWindowEnabled() || !dde || !dde->m_hWnd)
        return CFrameWnd::OnDDETerminate(wParam, lParam);
    return dde->SendMessage(WM_DDE_TERMINATE, wParam, lParam);
}

LRESULT CKeldraMainFrame::OnTrayNotify(WPARAM wParam, LPARAM lParam)
{
    // wParam is the icon's id and lParam the mouse message that the notification area reports for
    // it.
    if (wParam != kTrayIconId)
        return 0;
    // The three state texts stand in the order of the status modes: 0 ready, 1 capturing, 2
    // paused.
    const KeldraTrayTexts texts = {
        KeldraFrameText(FrameTextAppName),
        {KeldraFrameText(FrameTextReady), KeldraFrameText(FrameTextCapturing), KeldraFrameText(FrameTextPaused)}};
    AnswerKeldraTrayNotify(m_trayIcon, *this, m_trayMenuId, static_cast<UINT>(lParam), m_statusMode, texts);
    return 0;
}

void CKeldraMainFrame::OnToolsPlayer()
{
    CKeldraApp* app = KeldraGetApp();
    if (!app)
        return;
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_KELDRA_PLAYER));
    try
    {
        // Declared outside the block so that the result outlives the player dialog, which is gone
        // before a failure box appears.
        BOOL played = TRUE;
        {
            CMMPlayerDlg player(AfxGetMainWnd(), KeldraPlayerFeatures, icon);
            player.SetOpenFileFilter(GetMediaOpenFileFilter());
            played = KeldraRunPlayer(*app, player);
        }
        ::DestroyIcon(icon);
        icon = nullptr;
        // Sends a refused playback through the same handler as an error thrown by the player, so
        // both end in one message box.
        if (!played)
            throw CVxException(KeldraFrameText(FrameTextCannotPlay));
    }
    catch (const CVxException& error)
    {
        if (icon)
            ::DestroyIcon(icon);
        // An exception with an empty text ends the command without a box.
        if (*error.GetText())
            AfxMessageBox(error.GetText(), MB_OK | MB_ICONERROR);
    }
}

void CKeldraMainFrame::OnUpdateToolsCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdle());
}

void CKeldraMainFrame::OnHelpContents()
{
    AfxGetApp()->WinHelp(0, HELP_FINDER);
}

void CKeldraMainFrame::OnHelpTipOfTheDay()
{
    // The dialog is built inside the action, so a failure in its constructor is reported like one
    // while it runs.
    RunReportingFailure([] {
        CVxTipOfTheDayDlg tips(KeldraGetApp()->GetTipsFilePath());
        tips.DoModal();
    });
}

void CKeldraMainFrame::OnHelpWebSite()
{
    RunReportingFailure(
        [this] { ::ShellExecuteA(m_hWnd, "open", KeldraGetApp()->GetWebSiteUrl(), nullptr, nullptr, SW_SHOW); });
}

void CKeldraMainFrame::OnHelpAbout()
{
    RunReportingFailure([] {
        CKeldraAboutDlg about;
        about.DoModal();
    });
}

void CKeldraMainFrame::OnFilePreferences()
{
    CKeldraApp* app = KeldraGetApp();
    RefPtr<CKeldraAppSettingsModel> settings;
    app->GetSettingsModel(settings);
    RefPtr<CKeldraProjectModel> worklist;
    app->GetProjectModel(worklist);
    RunReportingFailure([&] {
        CKeldraPreferencesDlg preferences(*settings.Get(), *worklist.Get(), *app, this);
        preferences.DoModal();
    });
    if (settings->GetShowTrayIcon())
        m_trayIcon.Show();
    else
        m_trayIcon.Hide();
    // Runs as an action of its own, so it is reached even when the dialog failed, and its failure
    // gets its own error box.
    RunReportingFailure([&] { worklist->SetThumbnailsCacheFolder(settings->GetTempFolder()); });
}

void CKeldraMainFrame::OnUpdateFilePreferences(CCmdUI* pCmdUI)
{
    // Without a source model the state counts as NotReady, which leaves Preferences enabled; only
    // a running or paused capture disables it.
    const int state = HasModel() ? GetModel()->GetCaptureState() : CKeldraSourceModel::NotReady;
    pCmdUI->Enable(state != CKeldraSourceModel::Capturing && state != CKeldraSourceModel::Paused);
}
