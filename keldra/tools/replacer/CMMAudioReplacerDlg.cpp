/*
 * Runs the replacer's window around three toolkit objects: a play control, a capture and a
 * converter. The constructor creates them and the three state objects; OnInitDialog then builds
 * the child windows, opens the stored file name and asks the capture for notifications. Open is
 * the path for every change of source: it picks the state that fits the outcome and then refreshes
 * the controls, which ask that state what to enable. Notifications from the play control keep
 * slider, panes and toolbar current afterwards. OnDestroy detaches both controls from the window.
 */
#include "CMMAudioReplacerDlg.h"

#include <commctrl.h>

#include "AudioReplacerTexts.h"
#include "CAudioRepFileAvailableState.h"
#include "CAudioRepNoFileAvailableState.h"
#include "CAudioRepRecordingState.h"
#include "CCmdUI.h"
#include "CDataExchange.h"
#include "CMenu.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "CWinApp.h"
#include "KeldraReplacerResources.h"
#include "MMPlacementMode.h"
#include "PlayControlQueries.h"
#include "PlayerBars.h"
#include "PlayerContextMenu.h"
#include "PlayerMessageBox.h"
#include "PlayerNotification.h"
#include "PlayerSource.h"
#include "PlayerUnrenderedStreams.h"
#include "VexoraValues.h"
#include "VxErrorTexts.h"
#include "VxHResult.h"

namespace {

const UINT kStatusPanes[] = {ID_MMAUDIOREPLACER_STATE_PANE, ID_MMAUDIOREPLACER_POSITION_PANE};

// The interface id must belong to T, because the pointer is stored through a cast to void** that
// the compiler cannot check. The HRESULT is reduced to success or failure.
template <class T>
bool CreateToolkitControl(REFCLSID clsid, REFIID iid, RefPtr<T>& object)
{
    return SUCCEEDED(
        ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(object.Receive())));
}

CString Text(int id)
{
    return AudioReplacerTexts().GetString(id);
}

} // namespace

// The two notification messages are matched through static variables, since registered messages
// get their numbers at run time. The transport commands are handled as one range, so their ids
// must stay between the Record and Repeat ids with no other command among them.
BEGIN_MESSAGE_MAP(CMMAudioReplacerDlg, CDialog)
    ON_REGISTERED_MESSAGE(CMMAudioReplacerDlg::s_notificationMessage, OnPlayNotification)
    ON_REGISTERED_MESSAGE(CMMAudioReplacerDlg::s_captureNotificationMessage, OnCaptureNotification)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
    ON_WM_HSCROLL()
    ON_COMMAND_RANGE(ID_MMAUDIOREPLACER_RECORD, ID_MMAUDIOREPLACER_REPEAT, OnTransport)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MMAUDIOREPLACER_RECORD, ID_MMAUDIOREPLACER_REPEAT, OnUpdateTransport)
    ON_BN_CLICKED(IDC_MMAUDIOREPLACER_MUTE, OnMute)
    ON_CBN_SELCHANGE(IDC_MMAUDIOREPLACER_ZOOM, OnZoomChange)
    ON_WM_DESTROY()
    ON_COMMAND(ID_MMAUDIOREPLACER_OPEN, OnOpen)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_OPEN, OnUpdateOpen)
    ON_COMMAND(ID_MMAUDIOREPLACER_SAVE, OnSave)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_SAVE, OnUpdateSave)
    ON_COMMAND(ID_MMAUDIOREPLACER_SAVE_AS, OnSaveAs)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_SAVE_AS, OnUpdateClose)
    ON_COMMAND(ID_MMAUDIOREPLACER_CLOSE, OnClose)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_CLOSE, OnUpdateClose)
    ON_COMMAND(ID_MMAUDIOREPLACER_SETTINGS, OnSettings)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_SETTINGS, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_MMAUDIOREPLACER_EXIT, OnExit)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_EXIT, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_MMAUDIOREPLACER_FULL_SCREEN, OnFullScreen)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_FULL_SCREEN, OnUpdateFullScreen)
    ON_COMMAND(ID_MMAUDIOREPLACER_FIT_WINDOW_TO_VIDEO, OnFitWindowToVideo)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_FIT_WINDOW_TO_VIDEO, OnUpdateFitWindowToVideo)
    ON_COMMAND(ID_MMAUDIOREPLACER_FIT_MAINTAIN_ASPECT, OnMaintainAspect)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_FIT_MAINTAIN_ASPECT, OnUpdateMaintainAspect)
    ON_COMMAND(ID_MMAUDIOREPLACER_FIT_STRETCH, OnStretch)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_FIT_STRETCH, OnUpdateStretch)
    ON_COMMAND(ID_MMAUDIOREPLACER_CLOSE_CAPTIONING, OnCaptions)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_CLOSE_CAPTIONING, OnUpdateCaptions)
    ON_COMMAND(ID_MMAUDIOREPLACER_AUDIO_DECOMPRESSOR, OnAudioDecompressor)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_AUDIO_DECOMPRESSOR, OnUpdateAudioDecompressor)
    ON_COMMAND(ID_MMAUDIOREPLACER_VIDEO_DECOMPRESSOR, OnVideoDecompressor)
    ON_UPDATE_COMMAND_UI(ID_MMAUDIOREPLACER_VIDEO_DECOMPRESSOR, OnUpdateVideoDecompressor)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_MOVE, OnMove)
    ON_MESSAGE(WM_GETMINMAXINFO, OnGetMinMaxInfo)
    ON_MESSAGE(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindow)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_SYSKEYDOWN, OnSysKeyDown)
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
END_MESSAGE_MAP()

CMMAudioReplacerDlg::CMMAudioReplacerDlg(CWnd* parent, HICON icon)
    : CDialog(IDD_MMAUDIOREPLACER, parent), CMMNarrationMerge(nullptr),
      m_statusBar(::GetSysColor(COLOR_MENU), ::GetSysColor(COLOR_MENUTEXT), ::GetSysColor(COLOR_INACTIVECAPTIONTEXT)),
      m_icon(icon)
{
    // The template holds track bars, whose class the system registers on request.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    // Kept in a local until all three objects are known to exist; only then does m_convert receive
    // it.
    RefPtr<IVexoraConvert> convert;
    const struct
    {
        bool created;
        int text;
    } objects[] = {
        {CreateToolkitControl(CLSID_VexoraPlay, IID_IVexoraPlayControl, m_control), CannotCreatePlayerText},
        {CreateToolkitControl(CLSID_VexoraCapture, IID_IVexoraCapture, m_capture), CannotCreateCaptureText},
        {CreateToolkitControl(CLSID_VexoraConvert, IID_IVexoraConvert, convert), CannotCreateConverterText},
    };
    // All three creations have been tried by now. The first failure in the order player, capture,
    // converter is the one told.
    for (const auto& object : objects)
    {
        if (!object.created)
        {
            CaptionedPlayerMessageBox(nullptr, Text(object.text), Text(BoxCaptionText), MB_OK | MB_ICONERROR);
            // The text is empty because the box above has already told the reason.
            throw CVxNotInitializedException("");
        }
    }
    m_convert = convert;
    m_convert->put_CreationOption(VexoraCreateDefault);
    // The source opens stopped, so that Open decides by its play argument whether to call Run.
    VxCheck(m_control->put_CreationOption(VexoraPlayOpenStopped));
    VxCheck(m_control->put_LockWindowPos(VARIANT_FALSE));
    VxCheck(m_capture->put_TargetFormat(VexoraTargetWav));
    VxCheck(m_capture->put_CreationOption(VexoraCaptureForNarration));
    VxCheck(m_capture->put_PreviewOn(VARIANT_FALSE));
    // A machine without any sound capture device still plays videos here; Record stays
    // unavailable and the window says why once it is set up.
    RefPtr<IVexoraDeviceList> devices;
    VxCheck(m_capture->get_AudioDevices(devices.Receive()));
    long deviceCount = 0;
    VxCheck(devices->get_Count(&deviceCount));
    // Without a device there is no index 0 to select, so the flag also guards the Select call
    // below.
    m_hasSoundDevice = deviceCount > 0;
    if (m_hasSoundDevice)
        VxCheck(devices->Select(0));
    VxCheck(m_convert->put_TargetFormat(VexoraTargetAvi));
    // The states take the control in their constructors, so it must exist by now. The dialog
    // passes itself as the owner they question about the capture and unsaved work.
    m_noFileState.reset(new CAudioRepNoFileAvailableState(m_control.Get(), this));
    m_fileState.reset(new CAudioRepFileAvailableState(m_control.Get(), this));
    m_recordingState.reset(new CAudioRepRecordingState(m_control.Get(), this));
    // Points at one of the three state objects without owning it; EnterState only moves this
    // pointer.
    m_state = m_noFileState.get();
    m_accelerators = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MMAUDIOREPLACER_ACCELERATORS));
}

CMMAudioReplacerDlg::~CMMAudioReplacerDlg() = default;

void CMMAudioReplacerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MMAUDIOREPLACER_SEEK, m_seekSlider);
    DDX_Control(pDX, IDC_MMAUDIOREPLACER_VOLUME, m_volumeSlider);
    DDX_Control(pDX, IDC_MMAUDIOREPLACER_VIDEO_AREA, m_videoArea);
    DDX_Control(pDX, IDC_MMAUDIOREPLACER_MUTE, m_muteButton);
    DDX_Control(pDX, IDC_MMAUDIOREPLACER_ZOOM, m_zoomCombo);
}

BOOL CMMAudioReplacerDlg::OnInitDialog()
{
    // Nothing leaves a window procedure: a replacer that cannot set itself up ends at once.
    try
    {
        CDialog::OnInitDialog();
        // SetIcon hands back the icon used before, which is destroyed here once it is no longer in
        // use.
        if (HICON replaced = SetIcon(m_icon, FALSE))
            ::DestroyIcon(replaced);
        CreateControls();
        CreateStatusBar();
        // Measured before a stored placement is applied, so the rectangle is the dialog's own and
        // not the one restored from m_placement.
        GetWindowRect(&m_minimumWindowRect);
        CreateToolBar();
        SetUpResizeRules();
        if (m_placement.mode != MMPlacementNone)
            ApplyPlayerWindowPlacement(this, m_placement);
        // Told before the video starts, so that it then plays from its beginning.
        if (!m_hasSoundDevice)
            ReplacerBox(Text(CannotCreateCaptureText), MB_OK | MB_ICONWARNING);
        // Only an invalid argument is forgiven here. Any other CVxException that Open lets out
        // reaches the outer handler and ends the dialog.
        try
        {
            Open(TRUE);
        }
        catch (const CVxInvalidArgumentException&)
        {
            // The name could not be played: the replacer starts with nothing open.
        }
        // Window handles have only 32 significant bits, even in 64-bit Windows, so the cast to
        // long loses nothing.
        VxCheck(m_capture->SetNotificationTarget(static_cast<long>(reinterpret_cast<LONG_PTR>(m_hWnd)),
                                                 static_cast<long>(s_captureNotificationMessage)));
        // Set last, and only when setup succeeded, so the flag stays as it was during the moves
        // and resizes that setup makes.
        m_trackPlacement = TRUE;
    }
    catch (const CVxException& error)
    {
        // An empty text, as thrown by CreateControls, ends the dialog without a box.
        if (error.GetText()[0])
            ReplacerBox(error.GetText());
        // EndDialog only marks the dialog for closing; it goes after this function has returned.
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CMMAudioReplacerDlg::CreateControls()
{
    // The picture is drawn in the renderer's window, which paints nothing of it when it is painted
    // again: neither the dialog, the video area nor the video window (as the play control has it
    // painted again for a held picture) may paint over it.
    ModifyStyle(0, WS_CLIPCHILDREN);
    m_videoArea.ModifyStyle(0, WS_CLIPCHILDREN);
    CRect area;
    // A client rectangle starts at 0,0, so it can serve unchanged as the position of the child
    // window that fills the area.
    m_videoArea.GetClientRect(&area);
    m_videoArea.SetColor(RGB(0, 0, 0));
    m_videoWindow.SetColor(RGB(0, 0, 0));
    if (!m_videoWindow.CStatic::Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, area,
                                       &m_videoArea, IDC_MMAUDIOREPLACER_VIDEO_WINDOW))
        throw CVxNotInitializedException("");
}

void CMMAudioReplacerDlg::CreateStatusBar()
{
    CreatePlayerStatusBar(this, m_statusBar, IDC_MMAUDIOREPLACER_STATUS_BAR, kStatusPanes);
}

void CMMAudioReplacerDlg::CreateToolBar()
{
    CreatePlayerToolBar(this, m_toolBar, IDC_MMAUDIOREPLACER_TOOLBAR_PLACE, IDR_MMAUDIOREPLACER_TOOLBAR);
}

// Before the window exists the name is only stored, and OnInitDialog opens it later. With a window
// the source changes at once, and an empty name closes what is open, which is how CloseAll uses
// it.
void CMMAudioReplacerDlg::SetFileName(const CString& name, BOOL play)
{
    m_fileName = name;
    if (m_control && m_hWnd)
        Open(play);
}

void CMMAudioReplacerDlg::EnterState(CAudioReplacerState* state)
{
    m_state = state;
}

// ChangePlayerSource reports whether the source was opened, closed or refused, and calls SetSource
// through the lambda to open the new one. Only an opened source leads to the file state. A failed
// HRESULT is told here and not passed on; other exceptions go to the caller.
void CMMAudioReplacerDlg::Open(BOOL play)
{
    PlayerSourceChange change = PlayerSourceChange::Closed;
    try
    {
        change = ChangePlayerSource(m_control.Get(), m_fileName, [this] { return SetSource(); });
        if (change == PlayerSourceChange::Opened)
        {
            // The state changes before RefreshControls, because the seek slider and the duration
            // are worked out from m_state.
            EnterState(m_fileState.get());
            if (play)
                m_control->Run();
        }
        else
        {
            EnterState(m_noFileState.get());
        }
        RefreshControls();
        UpdatePositionText();
        UpdateStateText();
        UpdateLayoutIfVideo();
        UpdateToolBar();
        SetFocus();
        UpdateTitle();
    }
    catch (const CVxHRFailedException& error)
    {
        // Also reached when the file had opened but Run or a refresh failed, so the file state may
        // already have been entered and has to be taken back.
        EnterState(m_noFileState.get());
        // A second failure while refreshing must not keep the box for the first one from
        // appearing.
        try
        {
            RefreshControls();
            UpdateStateText();
            UpdateLayoutIfVideo();
        }
        catch (const CVxException&)
        {
            // The box below tells the first failure.
        }
        ReplacerBox(error.GetText());
        return;
    }
    // Stands outside the try, after the window already shows nothing open, so that an exception
    // raised here goes to the caller, such as the inner handler in OnInitDialog.
    if (change == PlayerSourceChange::Refused)
        ForgetRefusedSource(m_fileName);
}

BOOL CMMAudioReplacerDlg::SetSource()
{
    const HRESULT hr =
        OpenPlayerSource(m_control.Get(), m_hWnd, s_notificationMessage, m_videoWindow.m_hWnd, m_fileName);
    // A file can open although one of its streams has no codec, so missing codecs are told after a
    // success too. Other failures are left to the caller without a box.
    if (SUCCEEDED(hr) || hr == kPlayerCannotRender)
    {
        const CString missing =
            UnrenderedStreamsText(m_control.Get(), {Text(NoSubtypeText), Text(MissingVideoCodecWithFourccText),
                                                    Text(MissingVideoCodecText), Text(MissingAudioCodecText)});
        if (!missing.IsEmpty())
            ReplacerBox(missing);
    }
    // kPlayerCannotRender gets its box above but still counts as not opened.
    return SUCCEEDED(hr);
}

void CMMAudioReplacerDlg::RefreshControls()
{
    UpdateSeekSlider();
    UpdateVolumeSlider();
    UpdateZoomCombo();
    UpdateMuteButton();
    UpdateDuration();
}

void CMMAudioReplacerDlg::UpdateSeekSlider()
{
    // The slider uses the control's own relative scale, so the value of a position notification
    // can be set without conversion.
    m_seekSlider.SetRange(0, VexoraRelativeEnd, FALSE);
    m_seekSlider.ModifyStyle(TBS_ENABLESELRANGE, 0);
    m_seekSlider.SetPos(0);
    m_seekSlider.EnableWindow(m_state->CanSeek());
}

// Enables the slider when seeking becomes possible after opening, and does not disable it. The
// window test comes first for a reason: with a file open, CanSeek may move the play position as a
// probe, and this way that stops once the slider is enabled, instead of recurring with each
// position notification.
void CMMAudioReplacerDlg::ReviewSeekSlider()
{
    if (!m_seekSlider.IsWindowEnabled() && m_state->CanSeek())
        m_seekSlider.EnableWindow(TRUE);
}

void CMMAudioReplacerDlg::UpdateDuration()
{
    // Tests for the one state without a file, so the duration is also read while a narration is
    // being recorded.
    m_duration.SetSeconds(m_state != m_noFileState.get() ? PlayControlDuration(m_control.Get()) : 0.0);
}

void CMMAudioReplacerDlg::UpdateToolBar()
{
    // The toolbar is created late in OnInitDialog, so a call before that does nothing.
    if (m_toolBar.m_hWnd)
        m_toolBar.UpdateCmdUI(this, TRUE);
}

// The recording state asks this through its owner pointer to choose between Record and Pause. A
// failed read is answered with 0 instead of an exception.
long CMMAudioReplacerDlg::GetCaptureState()
{
    long state = 0;
    if (FAILED(m_capture->get_State(&state)))
        return 0;
    return state;
}

// Closes the video first, then ends the capture and last clears the converter's source and target.
// The results of the toolkit calls are not checked, so one failing step does not keep the next
// from running.
void CMMAudioReplacerDlg::CloseAll()
{
    try
    {
        SetFileName(CString(), TRUE);
    }
    catch (const CVxHRFailedException& error)
    {
        ReplacerBox(error.GetText());
    }
    m_control->put_ReplacerSetting(VexoraReplacerPlaying);
    const long captureState = GetCaptureState();
    // Stop is called only for a capture that is running or paused, while AfterStop is called in
    // either case.
    if (captureState == VexoraCaptureCapturing || captureState == VexoraCapturePaused)
        m_capture->Stop();
    m_capture->AfterStop();
    m_convert->ResetSource();
    m_convert->ResetTarget();
}

// Playback is stopped before the control loses its notification target and video window, and Reset
// comes last. VxCheck guards each step, so a failure skips the steps after it.
void CMMAudioReplacerDlg::ReleasePlayback()
{
    VxCheck(m_control->Stop());
    VxCheck(m_control->SetNotificationTarget(0, 0));
    VxCheck(m_control->put_VideoWindow(0));
    VxCheck(m_control->Reset());
}

void CMMAudioReplacerDlg::OnDestroy()
{
    try
    {
        ReleasePlayback();
    }
    catch (const CVxException&)
    {
        // The window goes whatever the control answers.
    }
    // Outside the try, so the capture is detached from the window even if releasing playback
    // failed.
    m_capture->SetNotificationTarget(0, 0);
    Default();
}

// Exceptions end in a box here, because this runs inside the window procedure. Unknown codes are
// ignored and the answer is 0 in all cases.
LRESULT CMMAudioReplacerDlg::OnPlayNotification(WPARAM code, LPARAM value)
{
    try
    {
        switch (code)
        {
        case PlayerStateChanged:
            UpdateStateText();
            ReviewSeekSlider();
            UpdateToolBar();
            break;
        case PlayerPlaybackError:
            // For this code the value carries an HRESULT. The box comes before CloseAll, which
            // closes the file and ends a running narration.
            ReplacerBox(GetHResultText(static_cast<HRESULT>(value)));
            CloseAll();
            break;
        case PlayerPositionChanged:
            m_seekSlider.SetPos(static_cast<int>(value));
            UpdatePositionText();
            ReviewSeekSlider();
            UpdateToolBar();
            // The video ended while the narration goes on: the picture waits on its last frame.
            if (value == VexoraRelativeEnd && GetCaptureState() == VexoraCaptureCapturing)
                m_control->Pause();
            break;
        case PlayerSelectionChanged:
            // Both ends are packed into one value, the start in the low word: 0x00500010 selects
            // from 16 to 80.
            m_seekSlider.SetSelection(LOWORD(value), HIWORD(value));
            break;
        default:
            break;
        }
    }
    catch (const CVxException& error)
    {
        ReplacerBox(error.GetText());
    }
    return 0;
}

LRESULT CMMAudioReplacerDlg::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    // Default handling runs first, so the menu updates made below come last, and its result is
    // what the message returns.
    const LRESULT result = Default();
    UpdatePlayerPopupMenu(this, wParam, lParam);
    return result;
}

// The dialog is the owner, so it is disabled while the box is up. The return value is the button
// chosen.
int CMMAudioReplacerDlg::ReplacerBox(const char* text, UINT type)
{
    return CaptionedPlayerMessageBox(m_hWnd, text, Text(BoxCaptionText), type);
}

// Left empty so that Enter does not close the window, as CDialog::OnOK would.
void CMMAudioReplacerDlg::OnOK()
{
}

// Escape and the caption's close button arrive here and take the same way out as the Exit command.
void CMMAudioReplacerDlg::OnCancel()
{
    OnExit();
}
