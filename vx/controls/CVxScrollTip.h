// The small pop-up that shows a slider's value text just above the slider: placed in screen
// coordinates, shown without taking the activation, and repainting what it uncovers when it
// moves. Its pen, brush, colour and font follow the system's tool-tip look.
#pragma once

#include "CBrush.h"
#include "CFont.h"
#include "CPen.h"
#include "CRect.h"
#include "CSize.h"
#include "CString.h"
#include "CWnd.h"

class CVxScrollTip : public CWnd
{
public:
    CVxScrollTip() = default;
    ~CVxScrollTip() override;

    // A hidden pop-up owned by pOwner. FALSE when the window cannot be made.
    virtual BOOL Create(CWnd* pOwner);
    // TRUE shows the tip without activating it; FALSE hides it and forgets its place and text.
    virtual void Show(BOOL bShow);
    virtual CSize MeasureText(const char* lpszText);
    // rect in screen coordinates; the window follows when the place or the text changed.
    virtual void SetTip(const RECT& rect, const char* lpszText);
    virtual void LoadStyle();

    // What both sliders do with their tip: make it, with a 100 ms timer of the slider's that
    // keeps it following the pointer, or take both away (FALSE when the window cannot be made);
    // and show a text centred over the thumb (the slider's client coordinates), just above it.
    BOOL EnableFor(CWnd* pSlider, BOOL bEnable, UINT_PTR nTimerID, UINT_PTR& nTimer);
    void ShowAbove(CWnd* pSlider, const RECT& thumb, const char* lpszText);

    BOOL IsShown() const { return m_bVisible; }
    CRect GetTipRect() const { return m_rect; }

protected:
    CPen m_pen;
    CBrush m_brush;
    COLORREF m_textColor = 0;
    CFont m_font;
    BOOL m_bVisible = FALSE;
    CString m_text;
    BOOL m_bTextChanged = FALSE;
    CRect m_rect;
    BOOL m_bRectChanged = FALSE;
    const BOOL m_bRedrawBeneath = TRUE;

    virtual void Update();
    virtual void RedrawBeneath(const RECT& rect);

    void OnPaint();
    LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
