// The volume slider: a track bar painted into an off-screen bitmap (no flicker), its channel a
// wedge that widens to the right, the thumb drawn only when asked, and the value tip above the
// thumb while the pointer is over it or the thumb is dragged. Before the tip is placed the
// parent gets code 10 so that it can set the tip text.
#pragma once

#include "CBitmap.h"
#include "CDC.h"
#include "CSliderCtrl.h"
#include "CString.h"
#include "CVxScrollTip.h"

class CVxVolumeSlider : public CSliderCtrl
{
public:
    static const UINT kTipTextCode = 10;
    static const UINT_PTR kTipTimer = 10;

    CVxVolumeSlider() = default;
    ~CVxVolumeSlider() override;

    virtual BOOL UpdateScrollTip(BOOL bShow);
    virtual BOOL NotifyParent(int nCode);
    virtual BOOL DrawChannel(CDC* pDC);
    // Makes a fresh off-screen bitmap of the client size; answers the context's previous bitmap.
    virtual HGDIOBJ PrepareBuffer(CDC* pPaintDC);
    virtual BOOL DrawSlider();
    virtual BOOL EnableScrollTip(BOOL bEnable);
    virtual CString GetTipText() const { return m_strTipText; }
    virtual void SetTipText(const CString& text) { m_strTipText = text; }
    virtual BOOL ShowThumb(BOOL bShow);

    CVxScrollTip& GetScrollTip() { return m_tip; }

protected:
    BOOL m_bShowThumb = TRUE;
    CVxScrollTip m_tip;
    CString m_strTipText;
    CDC m_memDC;
    CBitmap m_bitmap;
    UINT_PTR m_nTipTimer = 0;

    void ReleaseBuffer();
    // Whether the tip belongs on screen: the pointer over the thumb or a drag under way.
    BOOL TipWanted(POINT clientPoint) const;

    void OnPaint();
    BOOL OnEraseBkgnd(HDC hDC);
    void OnMouseMove(UINT nFlags, POINT point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
