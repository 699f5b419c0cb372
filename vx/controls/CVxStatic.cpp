/*
 * Composes the fill in an off-screen bitmap and copies it to the window in one blit, so no
 * half-painted state shows.
 */
#include "CVxStatic.h"

#include "CBitmap.h"
#include "CBrush.h"
#include "CRect.h"
#include "DeviceContexts.h"

BEGIN_MESSAGE_MAP(CVxStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CVxStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height()))
        return;
    HGDIOBJ old = memory.SelectObject(bitmap.m_hObject);
    CBrush fill(m_color);
    ::FillRect(memory, &client, fill);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before the two are destroyed.
    memory.SelectObject(old);
}

BOOL CVxStatic::OnEraseBkgnd(HDC)
{
    return TRUE;
}
