// The player's window placement (applied, tracked, the minimum size) and the lock that keeps the
// window in place.
#include "CMMPlayerDlg.h"
#include "MMPlacementMode.h"
#include "VxHResult.h"

void CMMPlayerDlg::SetWindowPlacement(const POINT* position, const SIZE* size, const int* mode)
{
    if (position)
        m_placementPosition = *position;
    if (size)
        m_placementSize = *size;
    if (mode)
        m_placementMode = *mode;
    if (m_hWnd)
        ApplyWindowPlacement();
}

void CMMPlayerDlg::GetWindowPlacement(POINT* position, SIZE* size, int* mode) const
{
    if (position)
        *position = m_placementPosition;
    if (size)
        *size = m_placementSize;
    if (mode)
        *mode = m_placementMode;
}

void CMMPlayerDlg::ApplyWindowPlacement()
{
    const UINT flags = SWP_NOOWNERZORDER | SWP_NOZORDER;
    const POINT& at = m_placementPosition;
    const SIZE& size = m_placementSize;
    switch (m_placementMode)
    {
    case MMPlacementPositionAndSize:
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, flags | SWP_NOMOVE);
        SetWindowPos(nullptr, at.x, at.y, 0, 0, flags | SWP_NOSIZE);
        break;
    case MMPlacementPosition:
        SetWindowPos(nullptr, at.x, at.y, 0, 0, flags | SWP_NOSIZE);
        break;
    case MMPlacementSize:
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, flags | SWP_NOMOVE);
        break;
    case MMPlacementMinimized:
        ShowWindow(SW_MINIMIZE);
        break;
    case MMPlacementMaximized:
        ShowWindow(SW_SHOWMAXIMIZED);
        break;
    default:
        break;
    }
}

// A minimised or disabled window says nothing about where the user wants the player.
void CMMPlayerDlg::TrackPlacement()
{
    if (!m_trackPlacement || !IsWindowEnabled() || IsIconic())
        return;
    RECT window;
    GetWindowRect(&window);
    m_placementPosition = {window.left, window.top};
    m_placementSize = {window.right - window.left, window.bottom - window.top};
    m_placementMode = IsZoomed() ? MMPlacementMaximized : MMPlacementPositionAndSize;
}

LRESULT CMMPlayerDlg::OnMove(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    TrackPlacement();
    return result;
}

LRESULT CMMPlayerDlg::OnGetMinMaxInfo(WPARAM, LPARAM info)
{
    const LRESULT result = Default();
    // Until the bars are laid out the system's own minimum holds.
    if (!::IsRectEmpty(&m_minimumWindowRect))
    {
        MINMAXINFO* limits = reinterpret_cast<MINMAXINFO*>(info);
        limits->ptMinTrackSize.x = m_minimumWindowRect.right - m_minimumWindowRect.left;
        limits->ptMinTrackSize.y = m_minimumWindowRect.bottom - m_minimumWindowRect.top;
    }
    return result;
}

LRESULT CMMPlayerDlg::OnWindowPosChanging(WPARAM, LPARAM windowPos)
{
    if (!IsLockWindowPos())
        return Default();
    // The video is laid out with the lock off, so the layout's own moves go through.
    try
    {
        SetLockWindowPos(FALSE);
        ApplyVideoLayout();
        SetLockWindowPos(TRUE);
    }
    catch (const CVxException&)
    {
    }
    reinterpret_cast<WINDOWPOS*>(windowPos)->flags = CMMPlayerPreviewWnd::kKeepPlace;
    return 0;
}

void CMMPlayerDlg::SetLockWindowPos(BOOL lock)
{
    VxCheck(m_control->put_LockWindowPos(lock ? VARIANT_TRUE : VARIANT_FALSE));
}

BOOL CMMPlayerDlg::IsLockWindowPos()
{
    VARIANT_BOOL lock = VARIANT_FALSE;
    return SUCCEEDED(m_control->get_LockWindowPos(&lock)) && lock == VARIANT_TRUE;
}
