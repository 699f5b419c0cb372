// The player's window placement (applied, tracked, the minimum size) and the lock that keeps the
// window in place.
#include "CMMPlayerDlg.h"
#include "PlayerWindowPlacement.h"
#include "VxHResult.h"

void CMMPlayerDlg::SetWindowPlacement(const POINT* position, const SIZE* size, const int* mode)
{
    if (position)
        m_placement.position = *position;
    if (size)
        m_placement.size = *size;
    if (mode)
        m_placement.mode = *mode;
    if (m_hWnd)
        ApplyWindowPlacement();
}

void CMMPlayerDlg::GetWindowPlacement(POINT* position, SIZE* size, int* mode) const
{
    if (position)
        *position = m_placement.position;
    if (size)
        *size = m_placement.size;
    if (mode)
        *mode = m_placement.mode;
}

void CMMPlayerDlg::ApplyWindowPlacement()
{
    ApplyPlayerWindowPlacement(this, m_placement);
}

void CMMPlayerDlg::TrackPlacement()
{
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
