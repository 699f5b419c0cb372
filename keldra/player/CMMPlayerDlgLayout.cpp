// The player's video layout: the resize rules of its controls, the bottom row, and carrying
// out the layout decisions (PlayerVideoLayout) on the window and the video window.
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "CVxExceptionKinds.h"
#include "MMPlayerFeature.h"
#include "VxHResult.h"
#include "PlayerResources.h"
#include "PlayerVideoLayout.h"

namespace {

const DWORD kBottomRowFeatures = MMPlayerFeatureZoom | MMPlayerFeatureRate | MMPlayerFeatureBalance;
const int kBottomRow[] = {IDC_MMPLAYER_ZOOM_LABEL, IDC_MMPLAYER_ZOOM,          IDC_MMPLAYER_RATE_LABEL,
                          IDC_MMPLAYER_RATE,       IDC_MMPLAYER_BALANCE_LABEL, IDC_MMPLAYER_BALANCE};
const int kFollowSeekSlider[] = {IDC_MMPLAYER_MUTE, IDC_MMPLAYER_VOLUME};

SIZE SizeOf(const RECT& rect)
{
    return {rect.right - rect.left, rect.bottom - rect.top};
}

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
    if (type == SIZE_MINIMIZED)
        return;
    m_layout.Apply();
    TrackPlacement();
    OnVideoAreaResized();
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

PlayerLayoutInput CMMPlayerDlg::LayoutInput()
{
    PlayerLayoutInput input = {};
    input.options = {m_fitPlayerToVideo, m_fitVideoToPlayer, m_maintainAspect};
    input.hasVideo = m_state->HasVideo();
    if (input.hasVideo)
    {
        long width = 0;
        long height = 0;
        VxCheck(m_control->get_VideoWidth(&width));
        VxCheck(m_control->get_VideoHeight(&height));
        ZoomVideoSize(m_zoomLevel, {width, height}, &input.zoomed);
    }
    RECT area;
    m_videoArea.GetClientRect(&area);
    input.area = SizeOf(area);
    GetWindowRect(&input.window);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &input.workArea, 0);
    return input;
}

void CMMPlayerDlg::CarryOut(const PlayerLayoutDecision& decision, const PlayerLayoutInput& input)
{
    if (decision.window == PlayerWindowGrown)
    {
        const PlayerGrowth growth = GrowPlayerWindow(input);
        if (growth.resize)
        {
            const SIZE size = SizeOf(growth.window);
            MoveWindow(growth.window.left, growth.window.top, size.cx, size.cy, TRUE);
            if (growth.center)
                CenterWindow();
        }
    }
    else if (decision.window == PlayerWindowWorkArea)
    {
        const SIZE size = SizeOf(input.workArea);
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER);
    }
    if (decision.video == PlayerVideoZoomed)
        ApplyZoom(m_zoomLevel);
    else if (decision.video == PlayerVideoFilled)
        FillVideoArea(decision.keepAspect);
}

void CMMPlayerDlg::FillVideoArea(BOOL keepAspect)
{
    RECT area;
    m_videoArea.GetClientRect(&area);
    m_videoWindow.SetWindowPos(nullptr, 0, 0, area.right, area.bottom, SWP_NOZORDER | SWP_SHOWWINDOW);
    VxCheck(m_control->put_Stretch(keepAspect ? VARIANT_FALSE : VARIANT_TRUE));
    m_videoWindow.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CMMPlayerDlg::ApplyZoom(int level)
{
    long width = 0;
    long height = 0;
    VARIANT_BOOL stretch = VARIANT_FALSE;
    VxCheck(m_control->get_VideoHeight(&height));
    VxCheck(m_control->get_VideoWidth(&width));
    VxCheck(m_control->get_Stretch(&stretch));
    SIZE zoomed;
    if (!ZoomVideoSize(level, {width, height}, &zoomed))
        return;
    RECT area;
    m_videoArea.GetClientRect(&area);
    const RECT wanted = {(area.right - zoomed.cx) / 2, (area.bottom - zoomed.cy) / 2, 0, 0};
    RECT now;
    m_videoWindow.GetWindowRect(&now);
    m_videoArea.ScreenToClient(&now);
    if (now.left != wanted.left || now.top != wanted.top || SizeOf(now).cx != zoomed.cx || SizeOf(now).cy != zoomed.cy)
        m_videoWindow.SetWindowPos(nullptr, wanted.left, wanted.top, zoomed.cx, zoomed.cy,
                                   SWP_NOZORDER | SWP_SHOWWINDOW);
    // Written back unchanged: the control places its picture in the window again.
    VxCheck(m_control->put_Stretch(stretch));
    m_videoWindow.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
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
