/*
 * Builds the player dialog around one play control and opens, starts and closes its media. The
 * constructor makes the control and three state objects, Initialize makes the windows, and every
 * change of medium then runs through Open. Open sets the source, points m_state at the matching
 * state object and only then refreshes the controls, since many of them ask m_state. A refused
 * source leaves Open as CVxInvalidArgumentException, while a failing call is shown in a box there.
 * OnDestroy detaches the control from the window before the window is gone.
 */
#include "CMMPlayerDlg.h"

#include <commctrl.h>

#include "CCmdUI.h"
#include "CDVDAvailableState.h"
#include "CFileAvailableState.h"
#include "CMenu.h"
#include "CMMRenderersOptionsProxy.h"
#include "CNoFileAvailableState.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "CVxHRFailedException.h"
#include "CWinApp.h"
#include "MMPlacementMode.h"
#include "MMPlayerFeature.h"
#include "PlayControlQueries.h"
#include "PlayerBars.h"
#include "PlayerContextMenu.h"
#include "PlayerDvd.h"
#include "VxHResult.h"
#include "PlayerMenuPruning.h"
#include "PlayerMessageBox.h"
#include "PlayerResources.h"
#include "PlayerSource.h"
#include "PlayerTexts.h"
#include "PlayerUnrenderedStreams.h"
#include "VexoraValues.h"

namespace {

// The result of DoModal when the first open fails, and when initialisation fails otherwise.
const int kOpenFailed = 101;
const int kInitFailed = 102;

// The order fixes the pane indexes used below: UpdateStateText writes pane 0 and
// UpdatePositionText pane 1.
const UINT kStatusPanes[] = {ID_MMPLAYER_STATE_PANE, ID_MMPLAYER_POSITION_PANE};

} // namespace

// The range entries send a whole run of ids to one handler, so the ids between the two ends must
// stay contiguous and in order in the resource header.
BEGIN_MESSAGE_MAP(CMMPlayerDlg, CDialog)
    ON_REGISTERED_MESSAGE(CMMPlayerDlg::s_notificationMessage, OnPlayerNotification)
    ON_REGISTERED_MESSAGE(CMMPlayerDlg::s_startPlaybackMessage, OnStartPlayback)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
    ON_WM_HSCROLL()
    ON_CBN_SELCHANGE(IDC_MMPLAYER_RATE, OnRateChange)
    // Layout, zoom, full screen and placement.
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_MOVE, OnMove)
    ON_MESSAGE(WM_GETMINMAXINFO, OnGetMinMaxInfo)
    ON_MESSAGE(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindow)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_SYSKEYDOWN, OnSysKeyDown)
    ON_REGISTERED_MESSAGE(CMMPlayerDlg::s_previewWindowPosChangingMessage, OnPreviewWindowPosChanging)
    ON_CBN_SELCHANGE(IDC_MMPLAYER_ZOOM, OnZoomChange)
    ON_COMMAND_RANGE(ID_MMPLAYER_DV_DEFAULT, ID_MMPLAYER_DV_DC, OnDVSize)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MMPLAYER_DV_DEFAULT, ID_MMPLAYER_DV_DC, OnUpdateDVSize)
    ON_COMMAND(ID_MMPLAYER_FIT_PLAYER_TO_VIDEO, OnFitPlayerToVideo)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_FIT_PLAYER_TO_VIDEO, OnUpdateFitPlayerToVideo)
    ON_COMMAND(ID_MMPLAYER_FIT_MAINTAIN_ASPECT, OnMaintainAspect)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_FIT_MAINTAIN_ASPECT, OnUpdateMaintainAspect)
    ON_COMMAND(ID_MMPLAYER_FIT_STRETCH, OnStretch)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_FIT_STRETCH, OnUpdateStretch)
    ON_COMMAND(ID_MMPLAYER_FULL_SCREEN, OnFullScreen)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_FULL_SCREEN, OnUpdateFullScreen)
    // The library's menu and accelerator give the same View commands under its own ids.
    ON_COMMAND(ID_MMPLAYER_LIBRARY_FIT_PLAYER_TO_VIDEO, OnFitPlayerToVideo)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_LIBRARY_FIT_PLAYER_TO_VIDEO, OnUpdateFitPlayerToVideo)
    ON_COMMAND(ID_MMPLAYER_LIBRARY_FIT_MAINTAIN_ASPECT, OnMaintainAspect)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_LIBRARY_FIT_MAINTAIN_ASPECT, OnUpdateMaintainAspect)
    ON_COMMAND(ID_MMPLAYER_LIBRARY_FIT_STRETCH, OnStretch)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_LIBRARY_FIT_STRETCH, OnUpdateStretch)
    ON_COMMAND(ID_MMPLAYER_LIBRARY_FULL_SCREEN, OnFullScreen)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_LIBRARY_FULL_SCREEN, OnUpdateFullScreen)
    ON_COMMAND_RANGE(ID_MMPLAYER_PLAY, ID_MMPLAYER_REPEAT, OnTransport)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MMPLAYER_PLAY, ID_MMPLAYER_REPEAT, OnUpdateTransport)
    ON_COMMAND(ID_MMPLAYER_CLOSE, OnClose)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_CLOSE, OnUpdateClose)
    ON_COMMAND(ID_MMPLAYER_EXIT, OnExit)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_EXIT, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_MMPLAYER_PLAY_DISC, OnPlayDisc)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_PLAY_DISC, OnUpdatePlayDisc)
    ON_COMMAND_RANGE(ID_MMPLAYER_AUDIO_EFFECTS, ID_MMPLAYER_MPEG_SPLITTER, OnEffectCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MMPLAYER_AUDIO_EFFECTS, ID_MMPLAYER_MPEG_SPLITTER, OnUpdateEffectCommand)
    ON_COMMAND_RANGE(ID_MMPLAYER_AUDIO_RENDERER_DEFAULT, ID_MMPLAYER_MIDI_RENDERER_LAST, OnRendererCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MMPLAYER_AUDIO_RENDERER_DEFAULT, ID_MMPLAYER_MIDI_RENDERER_LAST,
                               OnUpdateRendererCommand)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_MMPLAYER_MUTE, OnMute)
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
    ON_COMMAND(ID_MMPLAYER_OPEN_FILE, OnOpenFile)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_OPEN_FILE, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_MMPLAYER_OPEN_URL, OnOpenURL)
    ON_UPDATE_COMMAND_UI(ID_MMPLAYER_OPEN_URL, OnUpdateAlwaysEnabled)
    ON_COMMAND_RANGE(ID_MMPLAYER_DVD_ROOT_MENU, ID_MMPLAYER_DVD_NEXT_CHAPTER, OnDvdCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MMPLAYER_DVD_ROOT_MENU, ID_MMPLAYER_DVD_NEXT_CHAPTER, OnUpdateDvdCommand)
END_MESSAGE_MAP()

CMMPlayerDlg::CMMPlayerDlg(CWnd* parent, DWORD features, HICON icon, MMPlayerBuild build)
    : CDialog(IDD_MMPLAYER, parent),
      m_statusBar(::GetSysColor(COLOR_MENU), ::GetSysColor(COLOR_MENUTEXT), ::GetSysColor(COLOR_INACTIVECAPTIONTEXT)),
      m_features(features), m_icon(icon), m_build(build)
{
    // The dialog's template holds track bars, whose class the system registers on request.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    RegisterMessages(build);
    // The older control's interface extends the current one, so either is held as the current.
    const bool library = build == MMPlayerBuild::Library;
    // COM must already be initialised on the calling thread, or this call fails and the
    // constructor throws.
    if (FAILED(::CoCreateInstance(library ? CLSID_VexoraPlayLegacy : CLSID_VexoraPlay, nullptr, CLSCTX_INPROC_SERVER,
                                  library ? IID_IVexoraPlayControlLegacy : IID_IVexoraPlayControl,
                                  reinterpret_cast<void**>(m_control.Receive()))))
    {
        // The dialog has no window yet, so the box has no owner.
        PlayerMessageBox(nullptr, Text(PlayerTextCannotCreate));
        throw CVxNotInitializedException("");
    }
    VxCheck(m_control->put_CreationOption(VexoraPlayOpenStopped));
    VxCheck(m_control->put_LockWindowPos(VARIANT_FALSE));
    // The states keep company with the raw control pointer; m_control is declared before them, so
    // they are destroyed while its reference is still held. m_state owns nothing: it points at one
    // of the three and is not null from here on.
    m_noFileState.reset(new CNoFileAvailableState(m_control.Get(), this));
    m_fileState.reset(new CFileAvailableState(m_control.Get(), this));
    m_dvdState.reset(new CDVDAvailableState(m_control.Get(), this));
    m_state = m_noFileState.get();
    m_accelerators = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MMPLAYER_ACCELERATORS));
    CVxFileUtility().GetCDROMDrives(m_cdromDrives);
}

// Defined here and not in the header because the unique_ptr members need the complete state
// classes to delete them.
CMMPlayerDlg::~CMMPlayerDlg() = default;

BOOL CMMPlayerDlg::OnInitDialog()
{
    // No exception may leave through the system's dialog procedure, so each one becomes a result
    // of DoModal. CVxInvalidArgumentException is what Open throws for a refused source and gives
    // 101; anything else gives 102. A CVxHRFailedException that Open has already shown does not
    // end the dialog.
    try
    {
        Initialize();
    }
    catch (const CVxInvalidArgumentException&)
    {
        EndDialog(kOpenFailed);
    }
    catch (...)
    {
        EndDialog(kInitFailed);
    }
    return TRUE;
}

void CMMPlayerDlg::Initialize()
{
    CDialog::OnInitDialog();
    if (HICON replaced = SetIcon(m_icon, FALSE))
        ::DestroyIcon(replaced);
    // The library's build names its rate label as its own template did.
    if (m_build == MMPlayerBuild::Library)
        SetDlgItemText(IDC_MMPLAYER_RATE_LABEL, "&Play Rate:");
    // FillRendererMenus adds its items to the menu as the pruning has left it.
    PrunePlayerMenu(GetMenu(), m_features);
    FillRendererMenus(GetMenu());
    CreateVideoWindow();
    ShowBottomRow();
    if (HasNoBottomRow())
        DropBottomRow();
    CreateStatusBar();
    // Taken after the bottom row may have been cut off and before ApplyWindowPlacement, so a
    // remembered window size does not end up in this rectangle.
    GetWindowRect(&m_minimumWindowRect);
    CreateToolBar();
    SetUpResizeRules();
    if (m_placement.mode != MMPlacementNone)
        ApplyWindowPlacement();
    // The button must exist before Open, which refreshes it. Open itself comes last because it
    // touches nearly every control made above.
    CreateMuteButton();
    Open();
    // Stays FALSE while the steps above move and size the window, and also when Open throws.
    m_trackPlacement = TRUE;
}

void CMMPlayerDlg::CreateVideoWindow()
{
    // The chain stops at the first control that the template lacks or that cannot be subclassed,
    // and the dialog then ends with 102.
    if (!m_videoArea.SubclassDlgItem(IDC_MMPLAYER_VIDEO_AREA, this) ||
        !m_seekSlider.SubclassDlgItem(IDC_MMPLAYER_SEEK, this) ||
        !m_volumeSlider.SubclassDlgItem(IDC_MMPLAYER_VOLUME, this) ||
        !m_balanceSlider.SubclassDlgItem(IDC_MMPLAYER_BALANCE, this))
        throw CVxNotInitializedException("");
    // The picture is drawn in a window of the renderer's own thread: neither the dialog nor the
    // video area may paint over it when they are painted again (uncovered, laid out).
    ModifyStyle(0, WS_CLIPCHILDREN);
    m_videoArea.ModifyStyle(0, WS_CLIPCHILDREN);
    // The video window starts out as large as the client area of the video area.
    CRect area;
    m_videoArea.GetClientRect(&area);
    m_videoArea.SetColor(RGB(0, 0, 0));
    if (!m_videoWindow.Create(this, area, &m_videoArea, IDC_MMPLAYER_VIDEO_WINDOW))
        throw CVxNotInitializedException("");
}

void CMMPlayerDlg::ShowBottomRow()
{
    const struct
    {
        DWORD feature;
        int label;
        int control;
    } rows[] = {
        {MMPlayerFeatureZoom, IDC_MMPLAYER_ZOOM_LABEL, IDC_MMPLAYER_ZOOM},
        {MMPlayerFeatureRate, IDC_MMPLAYER_RATE_LABEL, IDC_MMPLAYER_RATE},
        {MMPlayerFeatureBalance, IDC_MMPLAYER_BALANCE_LABEL, IDC_MMPLAYER_BALANCE},
    };
    // Each label is shown or hidden together with its control. With only MMPlayerFeatureRate set,
    // the rate pair and the separator show while the zoom and balance pairs are hidden.
    for (const auto& row : rows)
    {
        const int show = (m_features & row.feature) ? SW_SHOW : SW_HIDE;
        ::ShowWindow(::GetDlgItem(m_hWnd, row.label), show);
        ::ShowWindow(::GetDlgItem(m_hWnd, row.control), show);
    }
    const BOOL anyRow = (m_features & (MMPlayerFeatureZoom | MMPlayerFeatureRate | MMPlayerFeatureBalance)) != 0;
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_MMPLAYER_SEPARATOR), anyRow ? SW_SHOW : SW_HIDE);
}

void CMMPlayerDlg::CreateStatusBar()
{
    CreatePlayerStatusBar(this, m_statusBar, IDC_MMPLAYER_STATUS_BAR, kStatusPanes);
}

void CMMPlayerDlg::CreateToolBar()
{
    CreatePlayerToolBar(this, m_toolBar, IDC_MMPLAYER_TOOLBAR_PLACE, IDR_MMPLAYER_TOOLBAR);
}

void CMMPlayerDlg::SetFileName(const CString& name, BOOL open)
{
    // An unchanged name is skipped only when a medium is loaded or the name is empty. The same
    // name with nothing loaded goes on, so a file whose open failed can be tried again.
    const BOOL loaded = m_state != m_noFileState.get();
    if (name == m_fileName && (loaded || name.IsEmpty()))
        return;
    m_fileName = name;
    // Without a window the name is only stored, and the Open in Initialize picks it up.
    if (open && m_hWnd)
        Open();
}

void CMMPlayerDlg::Open()
{
    // A start still waiting for the dialog to show belongs to the medium that is now being
    // replaced.
    m_startWhenShown.Forget();
    PlayerSourceChange change = PlayerSourceChange::Closed;
    try
    {
        change = ChangePlayerSource(m_control.Get(), m_fileName, [this] { return SetSource(); });
        if (change == PlayerSourceChange::Opened)
        {
            // The state must be chosen first, because StartPlayback asks it whether there is
            // video.
            ChooseMediaState();
            StartPlayback();
        }
        else
        {
            m_state = m_noFileState.get();
        }
        UpdateCaption();
        ResetSeekSlider();
        UpdateBalanceSlider();
        UpdateVolumeSlider();
        UpdateRateCombo();
        UpdateZoomCombo();
        UpdateMuteButton();
        // Must come before UpdatePositionText, which prints m_duration beside the position.
        UpdateDuration();
        UpdatePositionText();
        UpdateStateText();
        UpdateLayoutIfVideo();
        UpdateToolBar();
        SetFocus();
    }
    catch (const CVxHRFailedException& error)
    {
        // The state falls back first, so that the refreshes below see an empty player. This
        // failure ends here with its box; the caller of Open gets no exception.
        m_state = m_noFileState.get();
        ResetSeekSlider();
        UpdateBalanceSlider();
        UpdateVolumeSlider();
        UpdateRateCombo();
        UpdateZoomCombo();
        UpdateMuteButton();
        UpdateDuration();
        UpdateStateText();
        UpdateLayoutIfVideo();
        PlayerMessageBox(m_hWnd, error.GetText());
        return;
    }
    if (change != PlayerSourceChange::Refused)
        return;
    // The controls already show an empty player at this point. ForgetRefusedSource takes the name
    // and throws for the caller: OnInitDialog turns that into 101, and a later SetFileName passes
    // it on.
    try
    {
        ForgetRefusedSource(m_fileName);
    }
    catch (const CVxInvalidArgumentException&)
    {
        // The title named the file while it was tried: nothing is open now.
        UpdateCaption();
        throw;
    }
}

BOOL CMMPlayerDlg::SetSource()
{
    const HRESULT hr =
        OpenPlayerSource(m_control.Get(), m_hWnd, s_notificationMessage, m_videoWindow.m_hWnd, m_fileName);
    // Both builds report when the control could not render the medium. The other build also checks
    // after a successful open, as a medium can open with one of its streams left out; with nothing
    // to tell, no box appears.
    const bool report =
        m_build == MMPlayerBuild::Library ? hr == kPlayerCannotRender : SUCCEEDED(hr) || hr == kPlayerCannotRender;
    if (report)
        ReportUnrenderedStreams();
    return SUCCEEDED(hr);
}

void CMMPlayerDlg::ReportUnrenderedStreams()
{
    const CString text =
        UnrenderedStreamsText(m_control.Get(), {Text(PlayerTextNullSubtype), Text(PlayerTextVideoCodecFourCC),
                                                Text(PlayerTextVideoCodec), Text(PlayerTextAudioCodec)});
    if (!text.IsEmpty())
        PlayerMessageBox(m_hWnd, text);
}

void CMMPlayerDlg::ChooseMediaState()
{
    try
    {
        // The temporary is only a probe: building it throws CVxNoInterfaceException when the
        // medium is not a disc. Other exceptions go on to Open.
        PlayerDvd(m_control.Get());
        m_state = m_dvdState.get();
    }
    catch (const CVxNoInterfaceException&)
    {
        m_state = m_fileState.get();
    }
}

void CMMPlayerDlg::StartPlayback()
{
    // When StartNow declines, nothing is started here and the start waits until the dialog shows.
    if (m_startWhenShown.StartNow(this, m_state->HasVideo()))
        BeginPlayback();
}

void CMMPlayerDlg::BeginPlayback()
{
    if (m_build != MMPlayerBuild::Library)
    {
        // Posting lets Open finish its refreshes before playback begins. The library's build calls
        // Run at once, in the middle of Open.
        PostMessage(s_startPlaybackMessage, 0, 0);
        return;
    }
    const HRESULT hr = m_control->Run();
    if (FAILED(hr))
        ReportFailure(hr, Text(PlayerTextCannotPlay));
}

LRESULT CMMPlayerDlg::OnStartPlayback(WPARAM, LPARAM)
{
    long state = 0;
    // The medium may have been closed or started since the message was posted, so only a control
    // that is stopped is started; a second message finding it playing does nothing.
    if (FAILED(m_control->get_State(&state)) || state != VexoraPlayStopped)
        return 0;
    // The result of Pause is not looked at; only a failing Run is reported. The sleep holds up the
    // dialog's own thread for a tenth of a second.
    m_control->Pause();
    ::Sleep(100);
    const HRESULT hr = m_control->Run();
    if (FAILED(hr))
        ReportFailure(hr, Text(PlayerTextCannotPlay));
    return 0;
}

void CMMPlayerDlg::UpdateCaption()
{
    if (!m_hWnd)
        return;
    if (m_fileName.IsEmpty())
    {
        SetWindowText(Text(PlayerTextBoxCaption));
        return;
    }
    // ReverseFind gives -1 without a backslash, so Mid(0) keeps the whole name, as for a URL. For
    // C:\clips\a.avi it gives 8, and Mid(9) leaves a.avi.
    const int slash = m_fileName.ReverseFind('\\');
    CString caption;
    caption.Format(Text(PlayerTextCaption), static_cast<const char*>(m_fileName.Mid(slash + 1)));
    SetWindowText(caption);
}

void CMMPlayerDlg::UpdateDuration()
{
    m_duration.SetSeconds(m_state != m_noFileState.get() ? PlayControlDuration(m_control.Get()) : 0.0);
}

void CMMPlayerDlg::UpdateStateText()
{
    if (!m_statusBar.m_hWnd)
        return;
    // Indexed by the control's state number, so the order must follow it: state 2 shows the paused
    // text. A failed read that leaves -1 in place keeps the old text.
    const PlayerTextId texts[] = {PlayerTextNotReady, PlayerTextStopped, PlayerTextPaused, PlayerTextPlaying};
    long state = -1;
    m_control->get_State(&state);
    if (state >= 0 && state <= 3)
        m_statusBar.SetPaneText(0, Text(texts[state]));
}

void CMMPlayerDlg::UpdatePositionText()
{
    if (!m_statusBar.m_hWnd)
        return;
    double seconds = 0.0;
    // A position that cannot be read shows as zero. The duration is not read again here but comes
    // from the last UpdateDuration.
    if (FAILED(m_control->get_Position(&seconds)))
        seconds = 0.0;
    CMMTimeParts position;
    position.SetSeconds(seconds);
    CString text;
    text.Format(Text(PlayerTextPosition), position.m_hours, position.m_minutes, position.m_seconds,
                position.m_milliseconds, m_duration.m_hours, m_duration.m_minutes, m_duration.m_seconds,
                m_duration.m_milliseconds);
    m_statusBar.SetPaneText(1, text);
}

void CMMPlayerDlg::ResetSeekSlider()
{
    // The slider runs over a fixed relative range whatever the length of the medium, so a new
    // duration needs no new range.
    m_seekSlider.SetRange(0, VexoraRelativeEnd, FALSE);
    double duration = 0.0;
    const HRESULT durationRead = m_control->get_Duration(&duration);
    const HRESULT startSet = m_control->put_SelectionStart(0.0);
    const HRESULT endSet = m_control->put_SelectionEnd(duration);
    // All three calls are made before any result is tested, and a failure only takes the selection
    // markers away instead of throwing. A zero duration does the same, since there is nothing to
    // select.
    if (FAILED(durationRead) || FAILED(startSet) || FAILED(endSet) || duration == 0.0 || !m_state->CanSelect())
    {
        m_seekSlider.ModifyStyle(TBS_ENABLESELRANGE, 0);
    }
    else
    {
        // The style must be set first, as a track bar without it ignores a selection.
        m_seekSlider.ModifyStyle(0, TBS_ENABLESELRANGE);
        m_seekSlider.SetSelection(0, VexoraRelativeEnd);
    }
    m_seekSlider.Invalidate();
    m_seekSlider.SetPos(0);
    m_seekSlider.EnableWindow(m_state->CanSeek());
}

void CMMPlayerDlg::UpdateToolBar()
{
    if (m_toolBar.m_hWnd)
        m_toolBar.UpdateCmdUI(this, TRUE);
}

LRESULT CMMPlayerDlg::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    // The default handling runs first and its result is returned; the items are updated after it.
    const LRESULT result = Default();
    UpdatePlayerPopupMenu(this, wParam, lParam);
    return result;
}

void CMMPlayerDlg::OnClose()
{
    // An empty name makes Open close the medium. With the name already empty, SetFileName returns
    // at once.
    SetFileName(CString(), TRUE);
}

void CMMPlayerDlg::OnUpdateClose(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_fileName.IsEmpty());
}

void CMMPlayerDlg::ExitPlayer()
{
    SetFileName(CString(), TRUE);
    // Cleared before EndDialog, so that placement tracking is off while the dialog goes away.
    m_trackPlacement = FALSE;
    EndDialog(IDCANCEL);
}

void CMMPlayerDlg::OnExit()
{
    ExitPlayer();
}

void CMMPlayerDlg::OnDestroy()
{
    // WM_DESTROY arrives while the child windows still exist, so the control lets go of the video
    // window in time. Notifications are cut off before Reset, so that it has no dying window to
    // notify. The results are ignored because the window goes regardless; the control itself is
    // released with m_control.
    m_control->Stop();
    m_control->SetNotificationTarget(0, 0);
    m_control->Reset();
    Default();
}
