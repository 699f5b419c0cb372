// The docking frame: bars docked on its four sides in rows (each bar at its place in its row),
// docking panes at a share of a side's length and a fixed thickness, bars floating in windows of
// their own, and the whole layout stored in and restored from a profile section. The bars not
// given to the docking (the status bar) keep the plain frame's layout and are placed first.
#pragma once

#include <memory>
#include <vector>

#include "CFrameWnd.h"
#include "SECDockPlace.h"

class SECFloatingBarWnd;

// The four sides as the ids of their dock bars.
#define AFX_IDW_DOCKBAR_TOP 0xE81Bu
#define AFX_IDW_DOCKBAR_LEFT 0xE81Cu
#define AFX_IDW_DOCKBAR_RIGHT 0xE81Du
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81Eu

class SECFrameWnd : public CFrameWnd
{
public:
    SECFrameWnd();
    ~SECFrameWnd() override;

    // The sides (CBRS_ALIGN_*) bars may be docked on.
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar on a side (a dock bar id, 0 for the first side the frame and the bar both
    // allow). lpRect (screen) picks the place: the row it lies in, after the bars that start
    // left of (above) it; without it, or outside every row, the bar opens a new row.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // Docks the bar at place nCol of row nRow, fPctWidth of the side's length and nHeight pixels
    // across the side.
    void DockControlBarEx(CControlBar* pBar, UINT nDockBarID, int nCol, int nRow, float fPctWidth, int nHeight);
    // Tears the bar off into a floating window at point (screen).
    void FloatControlBar(CControlBar* pBar, POINT point);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay = FALSE) override;
    // Hides every floating bar (their state keeps where they float).
    void HideFloatingBars();
    // The bar's place now; FALSE for a bar the docking does not hold.
    BOOL GetDockPlace(const CControlBar* pBar, SECDockPlace* pPlace) const;

    // The layout in profile section lpszProfileName ("Bars" the count, "Bar0"... the places).
    BOOL SaveBarState(LPCSTR lpszProfileName);
    // Restores a stored layout. A layout that is missing, does not parse, names bars the frame
    // does not hold (or leaves one out), docks a bar on a side it refuses or floats one off the
    // desktop gives the default layout (the one the frame had when its state was first saved or
    // loaded) and FALSE.
    BOOL LoadBarState(LPCSTR lpszProfileName);

    void RemoveControlBar(CControlBar* pBar) override;

protected:
    void LayoutBars(CRect& area) override;
    // The frame's own area (a row's length beyond its bars, a side with no pane) shows the bar
    // colour, as dock bars spanning each side would; the bars and the view paint over the rest.
    BOOL OnEraseBkgnd(HDC hDC);
    DECLARE_MESSAGE_MAP()

private:
    struct DockEntry
    {
        CControlBar* bar;
        SECDockPlace place;
        std::unique_ptr<SECFloatingBarWnd> floating;
    };
    std::vector<DockEntry> m_docked;
    // Floating windows whose bar went; destroyed with the frame.
    std::vector<std::unique_ptr<SECFloatingBarWnd>> m_spareFloats;
    DWORD m_dwDockSides = 0;
    std::vector<SECDockPlace> m_defaultLayout;

    DockEntry* Find(const CControlBar* pBar);
    const DockEntry* Find(const CControlBar* pBar) const;
    DockEntry& Hold(CControlBar* pBar);
    // The side of a dock bar id, or the first side allowed to the bar; 0 when refused.
    UINT SideFor(const CControlBar* pBar, UINT nDockBarID) const;
    void Dock(DockEntry& entry, UINT side);
    void EndFloating(DockEntry& entry);
    void LayoutSide(UINT side, CRect& area);
    std::vector<SECDockPlace> CaptureLayout() const;
    BOOL IsLayoutSound(const std::vector<SECDockPlace>& layout) const;
    void ApplyLayout(const std::vector<SECDockPlace>& layout);
    void RememberDefaultLayout();
};
