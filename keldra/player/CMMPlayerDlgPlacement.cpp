// The player's window placement (applied, tracked, the minimum size) and the lock that keeps the
// window in place.
#include "CMMPlayerDlg.h"
#include "PlayerWindowLock.h"
#include "PlayerWindowPlacement.h"

void CMMPlayerDlg::SetWindowPlacement(const POINT* position, const SIZE* size, const int* mode)
{
    SetPlayerWindowPlacement(m_placement, position, size, mode);
    // Before the window exists the values only go into m_placement; with a window they are applied
    // at once.
    if (m_hWnd)
        ApplyWindowPlacement();
}

void CMMPlayerDlg::GetWindowPlacement(POINT* position, SIZE* size, int* mode) const
{
    GetPlayerWindowPlacement(m_placement, position, size, mode);
}

void CMMPlayerDlg::ApplyWindowPlacement()
{
    ApplyPlayerWindowPlacement(this, m_placement);
}

void CMMPlayerDlg::TrackPlacement()
{
    // While m_trackPlacement is false, a move of the window does not reach m_placement from here.
    if (m_trackPlacement)
        TrackPlayerWindowPlacement(this, m_placement);
}

LRESULT CMMPlayerDlg::OnMove(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    TrackPlacement();
    return result;
}

LRESULT CMMPlayerDlg::OnGetMinMaxInfo(WPARAM, LPARAM info)
{
    // The default handling runs first, so the minimum size from m_minimumWindowRect is put in last
    // and is not overwritten by it.
    const LRESULT result = Default();
    LimitPlayerWindowSize(m_minimumWindowRect, reinterpret_cast<MINMAXINFO*>(info));
    return result;
}

LRESULT CMMPlayerDlg::OnWindowPosChanging(WPARAM, LPARAM windowPos)
{
    // When the helper returns true the message ends here and Default is not called. The lambda
    // lets the helper lay out the video itself.
    if (KeepPlayerPlaceWhileLocked(m_control.Get(), reinterpret_cast<WINDOWPOS*>(windowPos),
                                   [this] { ApplyVideoLayout(); }))
        return 0;
    return Default();
}

void CMMPlayerDlg::SetLockWindowPos(BOOL lock)
{
    SetPlayerWindowLock(m_control.Get(), lock);
}

BOOL CMMPlayerDlg::IsLockWindowPos()
{
    return IsPlayerWindowLocked(m_control.Get());
}
