// The player's video layout: the resize rules of its controls, the bottom row, and carrying
// out the layout decisions (PlayerVideoLayout) on the window and the video window.
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "CVxExceptionKinds.h"
#include "MMPlayerFeature.h"
#include "VxHResult.h"
#include "PlayerResources.h"
#include "PlayerVideoLayout.h"
#include "PlayerVideoWindow.h"

namespace {

const DWORD kBottomRowFeatures = MMPlayerFeatureZoom | MMPlayerFeatureRate | MMPlayerFeatureBalance;
const int kBottomRow[] = {IDC_MMPLAYER_ZOOM_LABEL, IDC_MMPLAYER_ZOOM,          IDC_MMPLAYER_RATE_LABEL,
                          IDC_MMPLAYER_RATE,       IDC_MMPLAYER_BALANCE_LABEL, IDC_MMPLAYER_BALANCE};
const int kFollowSeekSlider[] = {IDC_MMPLAYER_MUTE, IDC_MMPLAYER_VOLUME};

} // namespace

BOOL CMMPlayerDlg::HasNoBottomRow() const
{
    return (m_features & kBottomRowFeatures) == 0;
}

// The window ends at the top of the separator, so the hidden row takes no room.
void CMMPlayerDlg::DropBottomRow()
{
    RECT separator;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_MMPLAYER_SEPARATOR), &separator);
    ScreenToClient(&separator);
    RECT client;
    GetClientRect(&client);
    RECT window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top - (client.bottom - separator.top), SWP_NOMOVE | SWP_NOZORDER);
}

// The video area takes what the window gains; the seek slider stretches below it; the tool
// bar keeps its place at the slider's left end, mute and volume at its right end; the
// separator and the status bar keep their distances to the bottom and the bottom row follows
// the separator.
void CMMPlayerDlg::SetUpResizeRules()
{
    using Anchor = CAnchorLayout;
    m_layout.Attach(m_hWnd);
    bool recorded =
        m_layout.AddChild(IDC_MMPLAYER_VIDEO_AREA, Anchor::Stretch(), Anchor::Stretch()) &&
        m_layout.AddChild(IDC_MMPLAYER_SEEK, Anchor::Stretch(), Anchor::FollowFar(IDC_MMPLAYER_VIDEO_AREA)) &&
        m_layout.AddChild(IDR_MMPLAYER_TOOLBAR, Anchor::Fixed(IDC_MMPLAYER_SEEK),
                          Anchor::FollowFar(IDC_MMPLAYER_SEEK)) &&
        m_layout.AddChild(IDC_MMPLAYER_SEPARATOR, Anchor::Stretch(), Anchor::FollowFar()) &&
        m_layout.AddChild(IDC_MMPLAYER_STATUS_BAR, Anchor::Stretch(), Anchor::FollowFar());
    for (int id : kFollowSeekSlider)
        recorded = recorded &&
                   m_layout.AddChild(id, Anchor::FollowFar(IDC_MMPLAYER_SEEK), Anchor::FollowFar(IDC_MMPLAYER_SEEK));
    for (int id : kBottomRow)
        recorded = recorded && m_layout.AddChild(id, Anchor::Fixed(), Anchor::Fixed(IDC_MMPLAYER_SEPARATOR));
    if (!recorded)
        throw CVxNotInitializedException("");
}

void CMMPlayerDlg::OnSize(UINT type, int, int)
{
    Default();
    m_restoredPicture.Sized(type);
    if (type == SIZE_MINIMIZED)
        return;
    m_layout.Apply();
    TrackPlacement();
    OnVideoAreaResized();
}

// Back from minimised, the video is laid out again, which delivers its picture anew; shown at
// last, the dialog starts the video it opened while hidden.
void CMMPlayerDlg::OnPaint()
{
    Default();
    if (m_restoredPicture.Painted(this))
        OnVideoAreaResized();
    if (m_startWhenShown.Painted(this))
        BeginPlayback();
}

LRESULT CMMPlayerDlg::OnPreviewWindowPosChanging(WPARAM, LPARAM)
{
    TrackPlacement();
    OnVideoAreaResized();
    return 0;
}

void CMMPlayerDlg::OnVideoAreaResized()
{
    if (!m_videoWindow.m_hWnd || !m_videoArea.m_hWnd)
        return;
    ShowingFailures(&CMMPlayerDlg::ApplyFitVideoToPlayer);
}

PlayerVideoWindows CMMPlayerDlg::VideoWindows()
{
    return {this, &m_videoArea, &m_videoWindow, m_control.Get()};
}

PlayerLayoutInput CMMPlayerDlg::LayoutInput()
{
    return ReadPlayerLayoutInput(VideoWindows(), {m_fitPlayerToVideo, m_fitVideoToPlayer, m_maintainAspect},
                                 m_state->HasVideo(), m_zoomLevel);
}

void CMMPlayerDlg::CarryOut(const PlayerLayoutDecision& decision, const PlayerLayoutInput& input)
{
    CarryOutPlayerLayout(VideoWindows(), decision, input, m_zoomLevel);
}

void CMMPlayerDlg::ApplyZoom(int level)
{
    if (ZoomPlayerVideo(VideoWindows(), level))
        m_zoomLevel = level;
}

void CMMPlayerDlg::ApplyVideoLayout()
{
    if (!IsWindowEnabled() || IsIconic())
        return;
    const PlayerLayoutInput input = LayoutInput();
    CarryOut(DecideVideoLayout(input), input);
}

void CMMPlayerDlg::ApplyFitPlayerToVideo()
{
    const PlayerLayoutInput input = LayoutInput();
    CarryOut(DecideFitPlayerToVideo(input), input);
}

void CMMPlayerDlg::ApplyFitVideoToPlayer()
{
    const PlayerLayoutInput input = LayoutInput();
    CarryOut(DecideFitVideoToPlayer(input), input);
}

void CMMPlayerDlg::UpdateLayoutIfVideo()
{
    if (m_state->HasVideo())
        ShowingFailures(&CMMPlayerDlg::ApplyVideoLayout);
}
