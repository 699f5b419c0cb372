// A spin button with a middle zone between its arrows that the user drags to change the value
// quickly (one unit per pixel, or proportional to the way left to the screen's edge), its own
// accelerating auto-repeat while an arrow is held, a double click on the middle zone that jumps
// to a range end, and notifications to its parent: 4 focus or press, 1 press set up, 2 mouse
// move, 3 release with a changed position.
#pragma once

#include "CSpinButtonCtrl.h"
#include "VxSpinGeometry.h"

class CVxSpinCtrl : public CSpinButtonCtrl
{
public:
    static const UINT kPressedCode = 1;
    static const UINT kMouseMoveCode = 2;
    static const UINT kReleasedCode = 3;
    static const UINT kFocusCode = 4;
    static const UINT_PTR kRepeatTimer = 99;
    static const UINT_PTR kIdleTimer = 1000;

    explicit CVxSpinCtrl(BOOL bDragZone = TRUE);
    ~CVxSpinCtrl() override;

    // 0 one value unit per pixel, 1 proportional to the screen.
    int m_nDragMapping = 0;

    virtual int DragValue(int nDelta);
    virtual void SetPos(int nPos);
    virtual void SetRange(int nMin, int nMax);
    virtual void GetRange(int* pMin, int* pMax);
    int GetPos() const { return GetPos32(); }
    // 0 none, 1 first arrow, 2 second arrow, 3 middle zone dragged.
    int GetPressedPart() const { return m_nPressed; }

protected:
    BOOL m_bDragZone;
    BOOL m_bHorizontal = FALSE;
    BYTE m_nPressed = 0;
    int m_cx = 0;
    int m_cy = 0;
    vx::SpinZones m_zones = {0, 0};
    vx::SpinDrag m_drag = {};
    int m_nPressPoint = 0;
    DWORD m_dwLastRelease = 0;
    HCURSOR m_hDragCursor = nullptr;
    UINT_PTR m_nRepeatTimer = 0;
    int m_nRepeatDirection = 0;
    vx::SpinRepeat m_repeat;
    int m_nLastReported = 0;
    int m_nMin = 0;
    int m_nMax = 100;
    // Set while the control releases the mouse itself: the capture change needs no answer then.
    bool m_bReleasing = false;

    void Layout();
    int AxisOf(POINT screenPoint) const;
    void StartRepeat(int nDirection);
    void StopRepeat();
    void DrawArrow(HDC dc, int p0, int n, bool first);

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, POINT point);
    void OnLButtonUp(UINT nFlags, POINT point);
    void OnMouseMove(UINT nFlags, POINT point);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
