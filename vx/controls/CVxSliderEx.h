// A slider that keeps the track bar's messages and settings (range, position, line and page
// sizes, selection, ticks, buddies, tool tips) but draws, hit-tests and handles the mouse
// itself. In selection mode (TBS_ENABLESELRANGE) two markers under the channel (right of it
// when vertical) drag the selection's ends, the band between them is highlighted and the
// position never leaves the selection. A value tip follows the thumb. The parent gets
// WM_NOTIFY codes 4 position set, 10 selection start, 11 selection end, 12 press on a part,
// 13 release, 15 tip about to be placed, and the scroll messages of a track bar.
#pragma once

#include "CBitmap.h"
#include "CDC.h"
#include "CRect.h"
#include "CString.h"
#include "CToolTipCtrl.h"
#include "CVxScrollTip.h"
#include "CWnd.h"
#include "VxSliderGeometry.h"

class CVxSliderEx : public CWnd
{
public:
    static const UINT kPositionCode = 4;
    static const UINT kSelStartCode = 10;
    static const UINT kSelEndCode = 11;
    static const UINT kPressCode = 12;
    static const UINT kReleaseCode = 13;
    static const UINT kTipTextCode = 15;
    static const UINT_PTR kTipTimer = 10;

    CVxSliderEx() = default;
    ~CVxSliderEx() override;

    virtual BOOL DrawChannel(CDC* pDC);
    virtual BOOL DrawThumb(CDC* pDC);
    virtual BOOL DrawTics(CDC* pDC);
    virtual BOOL NotifyParent(int nCode);
    virtual BOOL DragTo(POINT point);
    virtual int HitTest(POINT* pPoint);
    virtual BOOL Paint(CDC* pDC);
    virtual BOOL HandleKey(UINT nChar);
    virtual BOOL CalcThumbRect();
    virtual BOOL CalcSelStartRect();
    virtual BOOL CalcSelEndRect();
    virtual BOOL InitLayout();
    virtual void GetChannelRect(LPRECT lprc) const;
    virtual void GetThumbRect(LPRECT lprc) const;
    virtual void SetPos(int nPos);
    virtual BOOL UpdateScrollTip(BOOL bShow);
    virtual void SetSelStartPos(int nPos);
    virtual void SetSelEndPos(int nPos);
    virtual BOOL EnableScrollTip(BOOL bEnable);
    virtual CString GetTipText() const { return m_strTipText; }
    virtual void SetTipText(const CString& text) { m_strTipText = text; }
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual void GetThumbBounds(LPRECT lprc) const { *lprc = m_rcThumb; }
    virtual void GetChannelBounds(LPRECT lprc) const { *lprc = m_rcChannel; }
    virtual void GetSelection(int* pStart, int* pEnd) const;
    virtual void GetRange(int* pMin, int* pMax) const;
    virtual void SetPosition(int nPos);
    virtual void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    virtual void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    virtual void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    virtual void SetSelection(int nStart, int nEnd);
    virtual int GetLineSize() const;
    virtual int SetLineSize(int nSize);
    virtual int GetPageSize() const;
    virtual int SetPageSize(int nSize);
    virtual int GetRangeMax() const;
    virtual int GetRangeMin() const;
    virtual UINT GetNumTics() const;
    virtual DWORD* GetTicArray() const;
    virtual int GetTic(int nTic) const;
    virtual int GetTicPos(int nTic) const;
    virtual BOOL SetTic(int nTic);
    virtual void SetTicFreq(int nFreq);
    virtual CWnd* GetBuddy(BOOL fLocation = TRUE) const;
    virtual CWnd* SetBuddy(CWnd* pWndBuddy, BOOL fLocation = TRUE);
    virtual CToolTipCtrl* GetToolTips() const;
    virtual void SetToolTips(CToolTipCtrl* pWndTip);
    virtual int SetTipSide(int nLocation);
    virtual void ClearSel(BOOL bRedraw = FALSE);
    virtual void VerifyPos();
    virtual void ClearTics(BOOL bRedraw = FALSE);
    virtual int GetPos() const;

    CVxScrollTip& GetScrollTip() { return m_tip; }
    int GetDragPart() const { return m_nDragPart; }
    void GetSelMarkerBounds(LPRECT lprcStart, LPRECT lprcEnd) const;

protected:
    CRect m_rcThumb;
    CRect m_rcSelStart;
    CRect m_rcSelEnd;
    CRect m_rcChannel;
    int m_nDragPart = vx::SliderNoPart;
    POINT m_ptPress = {0, 0};
    CDC m_memDC;
    CBitmap m_bitmap;
    CVxScrollTip m_tip;
    CString m_strTipText;
    UINT_PTR m_nTipTimer = 0;
    int m_nLeftMargin = 0;
    int m_nRightMargin = 0;
    int m_nTopMargin = 0;
    int m_nBottomMargin = 0;

    void PreSubclassWindow() override;

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL IsVertical() const { return (GetStyle() & TBS_VERT) != 0; }
    BOOL IsSelectionMode() const { return (GetStyle() & TBS_ENABLESELRANGE) != 0; }
    vx::SliderGeometry Geometry() const;
    void SendScroll(UINT nCode);
    // Repaints a rectangle grown by one pixel at once.
    void RedrawArea(const RECT& rect);
    void ReleaseBuffer();
    void RecreateBuffer(CDC* pPaintDC);
    BOOL TipWanted(POINT clientPoint) const;

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC hDC);
    void OnLButtonDown(UINT nFlags, POINT point);
    void OnLButtonUp(UINT nFlags, POINT point);
    void OnMouseMove(UINT nFlags, POINT point);
    LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
