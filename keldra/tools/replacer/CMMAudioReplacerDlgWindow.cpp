// The replacer's window: its controls' refresh, the video layout through the player's layout
// code, the status panes and caption, the view and control commands, the keyboard, full screen,
// the context menu, tool tips and the placement.
#include <commctrl.h>

#include "AudioReplacerPanes.h"
#include "AudioReplacerTexts.h"
#include "CAudioReplacerState.h"
#include "CCmdUI.h"
#include "CMMAudioReplacerDlg.h"
#include "CMMPlayerPreviewWnd.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "CWinApp.h"
#include "KeldraReplacerResources.h"
#include "PlayerContextMenu.h"
#include "PlayerKeys.h"
#include "PlayerVideoWindow.h"
#include "PlayerZoomCombo.h"
#include "VxHResult.h"
#include "VxPictureFunctions.h"
#include "VxPictureFunctions.h"
#include "PlayerToolTips.h"
#include "PlayerVolumeSlider.h"
#include "PlayerWindowLock.h"
#include "KeldraValues.h"
#include "VexoraValues.h"

#include <windowsx.h>

namespace {

const int kMuteBitmapWidth = 16;
const int kMuteBitmapHeight = 15;
const COLORREF kMuteBitmapTransparent = RGB(0xC0, 0xC0, 0xC0);

} // namespace

void CMMAudioReplacerDlg::ShowingFailures(void (CMMAudioReplacerDlg::*step)())
{
    try
    {
        (this->*step)();
    }
    catch (const CVxException& error)
    {
        ReplacerBox(error.GetText());
    }
}

void CMMAudioReplacerDlg::UpdateVolumeSlider()
{
    RefreshPlayerVolumeSlider(m_volumeSlider, m_control.Get(), [this] { return m_state->CanSetVolume(); });
}

void CMMAudioReplacerDlg::UpdateZoomCombo()
{
    FillPlayerZoomCombo(m_zoomCombo.m_hWnd, m_zoomLevel, m_state->CanZoom());
}

void CMMAudioReplacerDlg::UpdateMuteButton()
{
    const BOOL muted = GetMute();
    m_muteButton.SetIconHandles(kMuteBitmapWidth, kMuteBitmapHeight,
                                CreateIconFromBitmap(muted ? IDB_MMAUDIOREPLACER_MUTED : IDB_MMAUDIOREPLACER_SOUND,
                                                     kMuteBitmapWidth, kMuteBitmapHeight, kMuteBitmapTransparent),
                                CreateIconFromBitmap(IDB_MMAUDIOREPLACER_MUTE_PUSHED, kMuteBitmapWidth,
                                                     kMuteBitmapHeight, kMuteBitmapTransparent));
    m_muteButton.EnableWindow(m_state->CanMute());
}

void CMMAudioReplacerDlg::OnMute()
{
    SetMute(!GetMute());
}

BOOL CMMAudioReplacerDlg::GetMute()
{
    VARIANT_BOOL mute = VARIANT_FALSE;
    return SUCCEEDED(m_control->get_Mute(&mute)) && mute != VARIANT_FALSE;
}

void CMMAudioReplacerDlg::SetMute(BOOL mute)
{
    m_control->put_Mute(mute ? VARIANT_TRUE : VARIANT_FALSE);
    if (m_muteButton.m_hWnd)
        UpdateMuteButton();
}

void CMMAudioReplacerDlg::SetVolume(int volume)
{
    if (volume < KeldraQuietestVolumeStep || volume > 0)
        return;
    VxCheck(m_control->put_Volume(volume * KeldraVolumePerSliderStep));
    if (m_volumeSlider.m_hWnd)
        UpdateVolumeSlider();
}

int CMMAudioReplacerDlg::GetVolume()
{
    long volume = 0;
    VxCheck(m_control->get_Volume(&volume));
    return static_cast<int>(volume / KeldraVolumePerSliderStep);
}

void CMMAudioReplacerDlg::OnHScroll(UINT, UINT, HWND scrollBar)
{
    HRESULT hr = S_OK;
    if (scrollBar == m_seekSlider.m_hWnd)
    {
        hr = m_control->put_RelativePosition(m_seekSlider.GetPos());
        UpdatePositionText();
    }
    else if (scrollBar == m_volumeSlider.m_hWnd)
    {
        hr = m_control->put_Volume(m_volumeSlider.GetPos() * KeldraVolumePerSliderStep);
    }
    if (FAILED(hr))
        ReplacerBox(CVxHRFailedException(hr).GetText());
}

CString CMMAudioReplacerDlg::GetVolumeText()
{
    long volume = 0;
    VxCheck(m_control->get_Volume(&volume));
    return ReplacerVolumeText(volume);
}

CString CMMAudioReplacerDlg::GetPositionText()
{
    double recorded = 0.0;
    double position = 0.0;
    const long captureState = GetCaptureState();
    if (FAILED(m_capture->get_RecordedTime(&recorded)))
        recorded = 0.0;
    if (FAILED(m_control->get_Position(&position)))
        position = 0.0;
    const double duration = m_duration.m_hours * 3600.0 + m_duration.m_minutes * 60.0 + m_duration.m_seconds +
                            m_duration.m_milliseconds / 1000.0;
    return ReplacerPositionText(captureState, recorded, position, duration);
}

void CMMAudioReplacerDlg::UpdatePositionText()
{
    if (m_statusBar.m_hWnd)
        m_statusBar.SetPaneText(1, GetPositionText());
}

void CMMAudioReplacerDlg::UpdateStateText()
{
    if (!m_statusBar.m_hWnd)
        return;
    long playState = 0;
    m_control->get_State(&playState);
    m_statusBar.SetPaneText(0, ReplacerStateText(GetCaptureState(), playState));
}

void CMMAudioReplacerDlg::UpdateTitle()
{
    SetWindowText(ReplacerTitle(GetVideoPath()));
}

BOOL CMMAudioReplacerDlg::HasVideo()
{
    return m_state->HasVideo();
}

BOOL CMMAudioReplacerDlg::HasAudio()
{
    return m_state->HasAudio();
}

BOOL CMMAudioReplacerDlg::HasCaptions()
{
    return m_state->HasCaptions();
}

// The video layout: the player's decisions, carried out by the player's code on these windows.
PlayerVideoWindows CMMAudioReplacerDlg::VideoWindows()
{
    return {this, &m_videoArea, &m_videoWindow, m_control.Get()};
}

PlayerLayoutInput CMMAudioReplacerDlg::LayoutInput()
{
    return ReadPlayerLayoutInput(VideoWindows(), {m_fitWindowToVideo, m_fitVideoToWindow, m_maintainAspect},
                                 m_state->HasVideo(), m_zoomLevel);
}

void CMMAudioReplacerDlg::CarryOut(const PlayerLayoutDecision& decision, const PlayerLayoutInput& input)
{
    CarryOutPlayerLayout(VideoWindows(), decision, input, m_zoomLevel);
}

void CMMAudioReplacerDlg::ApplyZoom(int level)
{
    if (ZoomPlayerVideo(VideoWindows(), level))
        m_zoomLevel = level;
}

void CMMAudioReplacerDlg::ApplyVideoLayout()
{
    if (!IsWindowEnabled() || IsIconic())
        return;
    const PlayerLayoutInput input = LayoutInput();
    CarryOut(DecideVideoLayout(input), input);
}

void CMMAudioReplacerDlg::ApplyFitWindowToVideo()
{
    const PlayerLayoutInput input = LayoutInput();
    CarryOut(DecideFitPlayerToVideo(input), input);
}

void CMMAudioReplacerDlg::ApplyFitVideoToWindow()
{
    const PlayerLayoutInput input = LayoutInput();
    CarryOut(DecideFitVideoToPlayer(input), input);
}

void CMMAudioReplacerDlg::UpdateLayoutIfVideo()
{
    if (m_state->HasVideo())
        ShowingFailures(&CMMAudioReplacerDlg::ApplyVideoLayout);
}

void CMMAudioReplacerDlg::SetFitVideoToWindow(BOOL fit, BOOL maintainAspect)
{
    m_fitVideoToWindow = fit;
    m_maintainAspect = maintainAspect;
}

void CMMAudioReplacerDlg::SetZoomLevel(int level)
{
    m_zoomLevel = level;
    if (!m_hWnd)
        return;
    SelectPlayerZoomItem(m_zoomCombo.m_hWnd, level);
    ApplyZoom(level);
}

void CMMAudioReplacerDlg::OnZoomChange()
{
    const int level = SelectedPlayerZoomLevel(m_zoomCombo.m_hWnd);
    if (level < 0)
        return;
    m_zoomLevel = level;
    ShowingFailures(&CMMAudioReplacerDlg::ApplyVideoLayout);
}

// The video area keeps its distances to the right and bottom edges; the row under it follows.
void CMMAudioReplacerDlg::SetUpResizeRules()
{
    using Anchor = CAnchorLayout;
    m_layout.Attach(m_hWnd);
    const bool recorded =
        m_layout.AddChild(IDC_MMAUDIOREPLACER_VIDEO_AREA, Anchor::Stretch(), Anchor::Stretch()) &&
        m_layout.AddChild(IDC_MMAUDIOREPLACER_SEEK, Anchor::Stretch(),
                          Anchor::FollowFar(IDC_MMAUDIOREPLACER_VIDEO_AREA)) &&
        m_layout.AddChild(IDR_MMAUDIOREPLACER_TOOLBAR, Anchor::Fixed(), Anchor::FollowFar(IDC_MMAUDIOREPLACER_SEEK)) &&
        m_layout.AddChild(IDC_MMAUDIOREPLACER_MUTE, Anchor::FollowFar(IDC_MMAUDIOREPLACER_SEEK),
                          Anchor::FollowFar(IDC_MMAUDIOREPLACER_SEEK)) &&
        m_layout.AddChild(IDC_MMAUDIOREPLACER_VOLUME, Anchor::FollowFar(IDC_MMAUDIOREPLACER_SEEK),
                          Anchor::FollowFar(IDC_MMAUDIOREPLACER_SEEK)) &&
        m_layout.AddChild(IDC_MMAUDIOREPLACER_ZOOM_LABEL, Anchor::Fixed(), Anchor::FollowFar()) &&
        m_layout.AddChild(IDC_MMAUDIOREPLACER_ZOOM, Anchor::Fixed(), Anchor::FollowFar()) &&
        m_layout.AddChild(IDC_MMAUDIOREPLACER_STATUS_BAR, Anchor::Stretch(), Anchor::FollowFar());
    if (!recorded)
        throw CVxNotInitializedException("");
}

void CMMAudioReplacerDlg::OnSize(UINT type, int, int)
{
    Default();
    m_restoredPicture.Sized(type);
    if (type == SIZE_MINIMIZED || !m_videoArea.m_hWnd || !m_videoWindow.m_hWnd)
        return;
    m_layout.Apply();
    TrackPlacement();
    ShowingFailures(&CMMAudioReplacerDlg::ApplyFitVideoToWindow);
}

// Back from minimised, the video is laid out again, which delivers its picture anew.
void CMMAudioReplacerDlg::OnPaint()
{
    Default();
    if (m_restoredPicture.Painted(this) && m_videoArea.m_hWnd && m_videoWindow.m_hWnd)
        ShowingFailures(&CMMAudioReplacerDlg::ApplyFitVideoToWindow);
}

void CMMAudioReplacerDlg::SetWindowPlacement(const POINT* position, const SIZE* size, const int* mode)
{
    SetPlayerWindowPlacement(m_placement, position, size, mode);
    if (m_hWnd)
        ApplyPlayerWindowPlacement(this, m_placement);
}

void CMMAudioReplacerDlg::GetWindowPlacement(POINT* position, SIZE* size, int* mode) const
{
    GetPlayerWindowPlacement(m_placement, position, size, mode);
}

void CMMAudioReplacerDlg::TrackPlacement()
{
    if (m_trackPlacement)
        TrackPlayerWindowPlacement(this, m_placement);
}

LRESULT CMMAudioReplacerDlg::OnMove(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    TrackPlacement();
    return result;
}

LRESULT CMMAudioReplacerDlg::OnGetMinMaxInfo(WPARAM, LPARAM info)
{
    const LRESULT result = Default();
    LimitPlayerWindowSize(m_minimumWindowRect, reinterpret_cast<MINMAXINFO*>(info));
    return result;
}

LRESULT CMMAudioReplacerDlg::OnWindowPosChanging(WPARAM, LPARAM windowPos)
{
    if (KeepPlayerPlaceWhileLocked(m_control.Get(), reinterpret_cast<WINDOWPOS*>(windowPos),
                                   [this] { ApplyVideoLayout(); }))
        return 0;
    return Default();
}

void CMMAudioReplacerDlg::SetLockWindowPos(BOOL lock)
{
    SetPlayerWindowLock(m_control.Get(), lock);
}

BOOL CMMAudioReplacerDlg::IsLockWindowPos()
{
    return IsPlayerWindowLocked(m_control.Get());
}

BOOL CMMAudioReplacerDlg::IsFullView()
{
    return IsPlayerFullScreen(m_control.Get());
}

LRESULT CMMAudioReplacerDlg::OnShowWindow(WPARAM show, LPARAM)
{
    const LRESULT result = Default();
    if (show && m_startFullView)
        PostMessage(WM_COMMAND, MAKEWPARAM(ID_MMAUDIOREPLACER_FULL_SCREEN, 0), 0);
    return result;
}

BOOL CMMAudioReplacerDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
    {
        if (m_accelerators && ::TranslateAcceleratorA(m_hWnd, m_accelerators, pMsg))
            return TRUE;
        if (pMsg->wParam == VK_ESCAPE && !IsModifierKeyHeld() && IsFullView())
        {
            m_control->put_FullScreen(VARIANT_FALSE);
            return TRUE;
        }
    }
    if (IsFullView())
        return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CMMAudioReplacerDlg::OnKeyDown(WPARAM key, LPARAM flags)
{
    if (TranslatePlayerKey(m_hWnd, m_accelerators, WM_KEYDOWN, key, flags))
        return 0;
    if (key == VK_ESCAPE && IsFullView())
    {
        m_control->put_FullScreen(VARIANT_FALSE);
        return 0;
    }
    return Default();
}

LRESULT CMMAudioReplacerDlg::OnSysKeyDown(WPARAM key, LPARAM flags)
{
    if (TranslatePlayerKey(m_hWnd, m_accelerators, WM_SYSKEYDOWN, key, flags))
        return 0;
    return Default();
}

LRESULT CMMAudioReplacerDlg::OnContextMenu(WPARAM wParam, LPARAM lParam)
{
    const BOOL fullView = IsFullView();
    OpenPlayerContextMenu(m_hWnd, m_videoWindow.m_hWnd, wParam, lParam, fullView, IDR_MMAUDIOREPLACER_CONTEXT_MENU,
                          [fullView](HMENU menu) {
                              if (fullView)
                                  ::ModifyMenuA(menu, ID_MMAUDIOREPLACER_FULL_SCREEN, MF_BYCOMMAND | MF_STRING,
                                                ID_MMAUDIOREPLACER_FULL_SCREEN,
                                                AudioReplacerTexts().GetString(ExitFullScreenText));
                          });
    return 0;
}

void CMMAudioReplacerDlg::OnFullScreen()
{
    m_control->ToggleFullScreen();
}

void CMMAudioReplacerDlg::OnUpdateFullScreen(CCmdUI* pCmdUI)
{
    try
    {
        pCmdUI->Enable(m_state->CanToggleFullView());
    }
    catch (const CVxException&)
    {
        pCmdUI->Enable(FALSE);
    }
}

void CMMAudioReplacerDlg::OnFitWindowToVideo()
{
    m_fitWindowToVideo = !m_fitWindowToVideo;
    ShowingFailures(&CMMAudioReplacerDlg::ApplyFitWindowToVideo);
}

void CMMAudioReplacerDlg::OnUpdateFitWindowToVideo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_fitWindowToVideo);
}

void CMMAudioReplacerDlg::OnMaintainAspect()
{
    const PlayerFitOptions options = ToggleMaintainAspect({m_fitWindowToVideo, m_fitVideoToWindow, m_maintainAspect});
    SetFitVideoToWindow(options.fitVideoToPlayer, options.maintainAspect);
    ShowingFailures(&CMMAudioReplacerDlg::ApplyFitVideoToWindow);
}

void CMMAudioReplacerDlg::OnUpdateMaintainAspect(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_fitVideoToWindow && m_maintainAspect);
}

void CMMAudioReplacerDlg::OnStretch()
{
    const PlayerFitOptions options = ToggleStretch({m_fitWindowToVideo, m_fitVideoToWindow, m_maintainAspect});
    SetFitVideoToWindow(options.fitVideoToPlayer, options.maintainAspect);
    ShowingFailures(&CMMAudioReplacerDlg::ApplyFitVideoToWindow);
}

void CMMAudioReplacerDlg::OnUpdateStretch(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_fitVideoToWindow && !m_maintainAspect);
}

void CMMAudioReplacerDlg::ToggleCaptions()
{
    VxCheck(m_control->put_Captions(AreCaptionsShown() ? VARIANT_FALSE : VARIANT_TRUE));
}

BOOL CMMAudioReplacerDlg::AreCaptionsShown()
{
    VARIANT_BOOL on = VARIANT_FALSE;
    VxCheck(m_control->get_Captions(&on));
    return on != VARIANT_FALSE;
}

void CMMAudioReplacerDlg::ShowAudioDecompressorProperties()
{
    VxCheck(m_control->ShowPropertyDialog(VexoraAudioDecompressorDialog,
                                          static_cast<long>(reinterpret_cast<LONG_PTR>(m_hWnd))));
    m_videoWindow.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CMMAudioReplacerDlg::ShowVideoDecompressorProperties()
{
    SetLockWindowPos(TRUE);
    const HRESULT hr = m_control->ShowPropertyDialog(VexoraVideoDecompressorDialog,
                                                     static_cast<long>(reinterpret_cast<LONG_PTR>(m_hWnd)));
    SetLockWindowPos(FALSE);
    VxCheck(hr);
    m_videoWindow.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CMMAudioReplacerDlg::OnCaptions()
{
    ShowingFailures(&CMMAudioReplacerDlg::ToggleCaptions);
}

void CMMAudioReplacerDlg::OnUpdateCaptions(CCmdUI* pCmdUI)
{
    try
    {
        const BOOL has = m_state->HasCaptions();
        pCmdUI->Enable(has);
        pCmdUI->SetCheck(has && AreCaptionsShown());
    }
    catch (const CVxException&)
    {
        pCmdUI->Enable(FALSE);
    }
}

void CMMAudioReplacerDlg::OnAudioDecompressor()
{
    ShowingFailures(&CMMAudioReplacerDlg::ShowAudioDecompressorProperties);
}

void CMMAudioReplacerDlg::OnUpdateAudioDecompressor(CCmdUI* pCmdUI)
{
    try
    {
        pCmdUI->Enable(m_state->HasAudioDecompressorProperties());
    }
    catch (const CVxException&)
    {
        pCmdUI->Enable(FALSE);
    }
}

void CMMAudioReplacerDlg::OnVideoDecompressor()
{
    ShowingFailures(&CMMAudioReplacerDlg::ShowVideoDecompressorProperties);
}

void CMMAudioReplacerDlg::OnUpdateVideoDecompressor(CCmdUI* pCmdUI)
{
    try
    {
        pCmdUI->Enable(m_state->HasVideoDecompressorProperties());
    }
    catch (const CVxException&)
    {
        pCmdUI->Enable(FALSE);
    }
}

BOOL CMMAudioReplacerDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY)
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW)
        {
            if (OnToolTipText(header))
            {
                *pResult = 0;
                return TRUE;
            }
        }
        else if (header->hwndFrom == m_volumeSlider.m_hWnd && header->code == CVxVolumeSlider::kTipTextCode)
        {
            try
            {
                m_volumeSlider.SetTipText(GetVolumeText());
            }
            catch (const CVxException&)
            {
                m_volumeSlider.SetTipText(CString());
            }
            *pResult = 0;
            return TRUE;
        }
    }
    return CDialog::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CMMAudioReplacerDlg::OnToolTipText(NMHDR* header)
{
    return FillPlayerToolTipText(header);
}
