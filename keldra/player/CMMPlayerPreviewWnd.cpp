#include "CMMPlayerPreviewWnd.h"

#include "CMMPlayerDlg.h"
#include "CVxException.h"

BEGIN_MESSAGE_MAP(CMMPlayerPreviewWnd, CVxStatic)
    ON_MESSAGE(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CMMPlayerPreviewWnd::Create(CMMPlayerDlg* dialog, const RECT& rect, CWnd* parent, UINT id)
{
    m_dialog = dialog;
    // Its black never covers the picture drawn in the renderer's window inside it.
    if (!CStatic::Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    SetColor(RGB(0, 0, 0));
    return TRUE;
}

LRESULT CMMPlayerPreviewWnd::OnWindowPosChanging(WPARAM, LPARAM windowPos)
{
    try
    {
        // The library's build registers no message for the move: its video window moves as asked.
        if (!CMMPlayerDlg::s_previewWindowPosChangingMessage || !m_dialog->IsLockWindowPos())
            return Default();
        // The player lays the video out with the lock off, so its own moves go through.
        m_dialog->SetLockWindowPos(FALSE);
        m_dialog->SendMessage(CMMPlayerDlg::s_previewWindowPosChangingMessage, 0, 0);
        m_dialog->SetLockWindowPos(TRUE);
    }
    catch (const CVxException&)
    {
    }
    reinterpret_cast<WINDOWPOS*>(windowPos)->flags = kKeepPlace;
    return 0;
}

void CMMPlayerPreviewWnd::OnLButtonDown(UINT, POINT)
{
    if (m_dialog->IsFullScreen())
        m_dialog->LeaveFullScreen();
    Default();
}
