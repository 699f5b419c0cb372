// A start-up splash window: a bordered pop-up in the middle of the screen that shows one bitmap
// resource and closes itself when its display time has run out, or earlier when told to.
#pragma once

#include "CDC.h"
#include "CPalette.h"
#include "CRect.h"
#include "CWnd.h"

class SECSplashWnd : public CWnd
{
public:
    // nBitmapID: a bitmap resource of the program; nDisplayTime: milliseconds until the window
    // closes itself (0: until Dismiss); dwStyle and dwExStyle: window styles added to the bordered
    // pop-up (WS_EX_TOPMOST keeps it above the other windows, say).
    SECSplashWnd(UINT nBitmapID, UINT nDisplayTime, DWORD dwStyle = 0, DWORD dwExStyle = 0);
    ~SECSplashWnd() override;

    // Shows the window, sized to the bitmap; FALSE when the bitmap or the window cannot be had.
    virtual BOOL Create(CWnd* pParentWnd = nullptr);
    // Closes the window now; nothing when it is already closed.
    void Dismiss();

protected:
    // Draws over the bitmap after it was painted; nothing here.
    virtual void OnDrawSplash(CDC* pDC, const CRect& client);
    // The bitmap: its header and colours, its pixels, and the palette of its colours (null for a
    // bitmap without a colour table).
    const BITMAPINFO* GetBitmapInfo() const { return m_pInfo; }
    const void* GetBitmapBits() const { return m_pBits; }
    CPalette* GetBitmapPalette() { return m_bitmapPalette.GetSafeHandle() ? &m_bitmapPalette : nullptr; }
    int GetBitmapWidth() const;
    int GetBitmapHeight() const;
    // Paints the window: the bitmap unscaled at the top left corner, through the palette when
    // there is one (realised as a background palette), then OnDrawSplash over the client area.
    void PaintSplash(CDC* pDC, CPalette* pPalette);

    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    BOOL LoadBitmap();

    UINT m_nBitmapID;
    UINT m_nDisplayTime;
    DWORD m_dwStyle;
    DWORD m_dwExStyle;
    const BITMAPINFO* m_pInfo = nullptr;
    const void* m_pBits = nullptr;
    CPalette m_bitmapPalette;
};
