/*
 * Paints its client area in one solid colour, which SetColor stores and shows at once through
 * OnPaint.
 */
#include "CVxColorPreviewCtrl.h"

#include "CBrush.h"
#include "CRect.h"
#include "DeviceContexts.h"

BEGIN_MESSAGE_MAP(CVxColorPreviewCtrl, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CVxColorPreviewCtrl::SetColor(COLORREF color)
{
    m_color = color;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

void CVxColorPreviewCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush fill(m_color);
    ::FillRect(dc, &client, fill);
}

BOOL CVxColorPreviewCtrl::OnEraseBkgnd(HDC)
{
    // OnPaint covers the whole area, so erasing first would only cause flicker.
    return TRUE;
}
