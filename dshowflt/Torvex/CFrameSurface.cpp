/*
 * Makes and releases the GDI objects for grabbing frames. Create starts with Free, so it can be
 * repeated for a new frame size.
 */
#include "CFrameSurface.h"

void CFrameSurface::Create(const BITMAPINFOHEADER* pFrame)
{
    Free();
    m_hScreenDC = CreateDCA("DISPLAY", NULL, NULL, NULL);
    if (m_hScreenDC == NULL)
    {
        return;
    }
    m_hMemoryDC = CreateCompatibleDC(m_hScreenDC);
    if (m_hMemoryDC == NULL || pFrame == NULL)
    {
        return;
    }
    // Made from the display's context because a new memory context holds a monochrome bitmap and
    // would give another one.
    m_hBitmap = CreateCompatibleBitmap(m_hScreenDC, pFrame->biWidth, pFrame->biHeight);
    if (m_hBitmap != NULL)
    {
        m_hOldBitmap = SelectObject(m_hMemoryDC, m_hBitmap);
    }
}

// Each handle is tested, then set to NULL, so a half-finished Create or a second call is handled.
void CFrameSurface::Free()
{
    if (m_hOldBitmap != NULL)
    {
        SelectObject(m_hMemoryDC, m_hOldBitmap);
        m_hOldBitmap = NULL;
    }
    if (m_hBitmap != NULL)
    {
        DeleteObject(m_hBitmap);
        m_hBitmap = NULL;
    }
    if (m_hMemoryDC != NULL)
    {
        DeleteDC(m_hMemoryDC);
        m_hMemoryDC = NULL;
    }
    if (m_hScreenDC != NULL)
    {
        DeleteDC(m_hScreenDC);
        m_hScreenDC = NULL;
    }
}
