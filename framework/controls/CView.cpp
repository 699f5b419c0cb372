/*
 * Supplies the view's window class on demand, ties the object's life to its window and answers
 * help requests from m_nIDHelp.
 */
#include "CView.h"

#include "KfwMessages.h"

namespace {

const char kViewClass[] = "KfwView";

} // namespace

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!cs.lpszClass)
    {
        if (!RegisterFrameworkClass(kViewClass, CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)))
            return FALSE;
        cs.lpszClass = kViewClass;
    }
    return TRUE;
}

void CView::PostNcDestroy()
{
    // The object must come from new, and nothing may touch it after this line.
    delete this;
}

LRESULT CView::OnHelpHitTest(WPARAM, LPARAM)
{
    return m_nIDHelp ? HID_BASE_RESOURCE + m_nIDHelp : 0;
}
