#include "SECFrameWnd.h"

#include <algorithm>
#include <map>

#include "CControlBar.h"
#include "CWinApp.h"
#include "SECFloatingBarWnd.h"

namespace {

const UINT kSides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
const char kCountEntry[] = "Bars";
const char kBarEntry[] = "Bar%d";
const int kMaxBars = 64;

// Shown by its own style, whether or not the frame is shown yet.
bool IsShown(const CControlBar* bar)
{
    return bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE) != 0;
}

bool IsHorizontalSide(UINT side)
{
    return side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
}

// The rectangle of a floating bar's window at point: on the desktop when some monitor shows it.
bool IsOnDesktop(POINT point, CSize size)
{
    RECT rect = {point.x, point.y, point.x + (size.cx > 0 ? size.cx : 1), point.y + (size.cy > 0 ? size.cy : 1)};
    return ::MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) != nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(SECFrameWnd, CFrameWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

SECFrameWnd::SECFrameWnd() = default;

SECFrameWnd::~SECFrameWnd()
{
    DestroyWindow();
}

void SECFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockSides = dwDockStyle & CBRS_ALIGN_ANY;
}

SECFrameWnd::DockEntry* SECFrameWnd::Find(const CControlBar* pBar)
{
    for (DockEntry& entry : m_docked)
    {
        if (entry.bar == pBar)
            return &entry;
    }
    return nullptr;
}

const SECFrameWnd::DockEntry* SECFrameWnd::Find(const CControlBar* pBar) const
{
    return const_cast<SECFrameWnd*>(this)->Find(pBar);
}

SECFrameWnd::DockEntry& SECFrameWnd::Hold(CControlBar* pBar)
{
    if (DockEntry* entry = Find(pBar))
        return *entry;
    DockEntry entry{pBar, SECDockPlace(), nullptr};
    entry.place.nBarID = static_cast<UINT>(pBar->GetDlgCtrlID());
    m_docked.push_back(std::move(entry));
    return m_docked.back();
}

UINT SECFrameWnd::SideFor(const CControlBar* pBar, UINT nDockBarID) const
{
    DWORD allowed = m_dwDockSides & pBar->GetDockStyle();
    UINT asked = 0;
    switch (nDockBarID)
    {
    case AFX_IDW_DOCKBAR_TOP:
        asked = CBRS_ALIGN_TOP;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        asked = CBRS_ALIGN_BOTTOM;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        asked = CBRS_ALIGN_LEFT;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        asked = CBRS_ALIGN_RIGHT;
        break;
    default:
        for (UINT side : kSides)
        {
            if (allowed & side)
                return side;
        }
        return 0;
    }
    return (allowed & asked) ? asked : 0;
}

void SECFrameWnd::Dock(DockEntry& entry, UINT side)
{
    EndFloating(entry);
    entry.place.nSide = side;
    entry.bar->SetBarStyle((entry.bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | side);
}

void SECFrameWnd::EndFloating(DockEntry& entry)
{
    entry.place.bFloating = FALSE;
    if (!entry.floating)
        return;
    entry.floating->ReleaseBar();
    m_spareFloats.push_back(std::move(entry.floating));
}

void SECFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    UINT side = SideFor(pBar, nDockBarID);
    if (!side || !pBar->m_hWnd)
        return;
    DockEntry& entry = Hold(pBar);
    Dock(entry, side);
    entry.place.nPerMille = 0;
    entry.place.nThickness = 0;

    // The rows of the side and where the drop rectangle falls among them.
    bool horizontal = IsHorizontalSide(side);
    int rows = 0;
    int row = -1;
    int order = 0;
    for (const DockEntry& other : m_docked)
    {
        if (&other == &entry || other.place.bFloating || other.place.nSide != side)
            continue;
        rows = std::max(rows, other.place.nRow + 1);
        if (!lpRect || !IsShown(other.bar))
            continue;
        CRect place;
        other.bar->GetWindowRect(&place);
        int across = horizontal ? (lpRect->top + lpRect->bottom) / 2 : (lpRect->left + lpRect->right) / 2;
        bool inRow =
            horizontal ? across >= place.top && across < place.bottom : across >= place.left && across < place.right;
        if (inRow)
        {
            row = other.place.nRow;
            if ((horizontal ? place.left < lpRect->left : place.top < lpRect->top))
                order = std::max(order, other.place.nOrder + 1);
        }
    }
    if (row < 0)
    {
        row = rows;
        order = 0;
    }
    for (DockEntry& other : m_docked)
    {
        if (&other != &entry && !other.place.bFloating && other.place.nSide == side && other.place.nRow == row &&
            other.place.nOrder >= order)
            ++other.place.nOrder;
    }
    entry.place.nRow = row;
    entry.place.nOrder = order;
    RecalcLayout();
}

void SECFrameWnd::DockControlBarEx(CControlBar* pBar, UINT nDockBarID, int nCol, int nRow, float fPctWidth, int nHeight)
{
    UINT side = SideFor(pBar, nDockBarID);
    if (!side || !pBar->m_hWnd)
        return;
    DockEntry& entry = Hold(pBar);
    Dock(entry, side);
    for (DockEntry& other : m_docked)
    {
        if (&other != &entry && !other.place.bFloating && other.place.nSide == side && other.place.nRow == nRow &&
            other.place.nOrder >= nCol)
            ++other.place.nOrder;
    }
    entry.place.nRow = std::max(nRow, 0);
    entry.place.nOrder = std::max(nCol, 0);
    entry.place.nPerMille = std::min(std::max(static_cast<int>(fPctWidth * 1000.0f + 0.5f), 1), 1000);
    entry.place.nThickness = std::max(nHeight, 0);
    RecalcLayout();
}

void SECFrameWnd::FloatControlBar(CControlBar* pBar, POINT point)
{
    if (!pBar->m_hWnd)
        return;
    DockEntry& entry = Hold(pBar);
    if (!entry.floating)
    {
        std::unique_ptr<SECFloatingBarWnd> window(new SECFloatingBarWnd);
        if (!window->Create(this, pBar, point))
            return;
        entry.floating = std::move(window);
    }
    entry.floating->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    entry.floating->FitToBar();
    entry.place.bFloating = TRUE;
    entry.place.ptFloat = point;
    if (pBar->GetStyle() & WS_VISIBLE)
        entry.floating->ShowWindow(SW_SHOWNA);
    RecalcLayout();
}

void SECFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (DockEntry* entry = Find(pBar))
    {
        if (entry->floating)
            entry->floating->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    }
    CFrameWnd::ShowControlBar(pBar, bShow, bDelay);
}

void SECFrameWnd::HideFloatingBars()
{
    for (DockEntry& entry : m_docked)
    {
        if (entry.place.bFloating)
            ShowControlBar(entry.bar, FALSE, TRUE);
    }
    RecalcLayout();
}

BOOL SECFrameWnd::GetDockPlace(const CControlBar* pBar, SECDockPlace* pPlace) const
{
    const DockEntry* entry = Find(pBar);
    if (!entry)
        return FALSE;
    *pPlace = entry->place;
    pPlace->bVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
    if (entry->floating)
    {
        CRect window;
        entry->floating->GetWindowRect(&window);
        pPlace->ptFloat = {window.left, window.top};
    }
    return TRUE;
}

void SECFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    CFrameWnd::RemoveControlBar(pBar);
    for (auto it = m_docked.begin(); it != m_docked.end(); ++it)
    {
        if (it->bar != pBar)
            continue;
        // The bar is going: its floating window only hides now and goes with the frame.
        if (it->floating)
        {
            it->floating->ShowWindow(SW_HIDE);
            m_spareFloats.push_back(std::move(it->floating));
        }
        m_docked.erase(it);
        return;
    }
}

BOOL SECFrameWnd::OnEraseBkgnd(HDC hDC)
{
    CRect client;
    GetClientRect(&client);
    ::FillRect(hDC, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

void SECFrameWnd::LayoutBars(CRect& area)
{
    for (CControlBar* bar : m_bars)
    {
        if (!Find(bar) && IsShown(bar))
            PlaceBarAtEdge(bar, area);
    }
    for (UINT side : kSides)
        LayoutSide(side, area);
}

void SECFrameWnd::LayoutSide(UINT side, CRect& area)
{
    bool horizontal = IsHorizontalSide(side);
    // Visible docked bars of the side by row, each row in order.
    std::map<int, std::vector<const DockEntry*>> rows;
    for (const DockEntry& entry : m_docked)
    {
        if (entry.place.nSide == side && !entry.place.bFloating && IsShown(entry.bar))
            rows[entry.place.nRow].push_back(&entry);
    }
    for (auto& row : rows)
    {
        std::vector<const DockEntry*>& bars = row.second;
        std::sort(bars.begin(), bars.end(),
                  [](const DockEntry* a, const DockEntry* b) { return a->place.nOrder < b->place.nOrder; });
        int length = horizontal ? area.Width() : area.Height();
        int thickness = 0;
        std::vector<CSize> sizes;
        for (const DockEntry* entry : bars)
        {
            CSize natural = entry->bar->CalcFixedLayout(FALSE, horizontal);
            int along = horizontal ? natural.cx : natural.cy;
            int across = horizontal ? natural.cy : natural.cx;
            if (entry->place.nPerMille)
                along = length * entry->place.nPerMille / 1000;
            if (entry->place.nThickness)
                across = entry->place.nThickness;
            sizes.push_back(CSize(along, across));
            thickness = std::max(thickness, static_cast<int>(across));
        }
        int position = horizontal ? area.left : area.top;
        int end = horizontal ? area.right : area.bottom;
        for (size_t i = 0; i < bars.size(); ++i)
        {
            int along = std::max(0, std::min(static_cast<int>(sizes[i].cx), end - position));
            CRect place;
            if (horizontal)
            {
                int top = side == CBRS_ALIGN_TOP ? area.top : area.bottom - thickness;
                place = CRect(position, top, position + along, top + thickness);
            }
            else
            {
                int left = side == CBRS_ALIGN_LEFT ? area.left : area.right - thickness;
                place = CRect(left, position, left + thickness, position + along);
            }
            bars[i]->bar->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
            position += along;
        }
        switch (side)
        {
        case CBRS_ALIGN_TOP:
            area.top += thickness;
            break;
        case CBRS_ALIGN_BOTTOM:
            area.bottom -= thickness;
            break;
        case CBRS_ALIGN_LEFT:
            area.left += thickness;
            break;
        default:
            area.right -= thickness;
            break;
        }
    }
}

std::vector<SECDockPlace> SECFrameWnd::CaptureLayout() const
{
    std::vector<SECDockPlace> layout;
    for (const DockEntry& entry : m_docked)
    {
        SECDockPlace place;
        GetDockPlace(entry.bar, &place);
        layout.push_back(place);
    }
    return layout;
}

void SECFrameWnd::RememberDefaultLayout()
{
    if (m_defaultLayout.empty())
        m_defaultLayout = CaptureLayout();
}

BOOL SECFrameWnd::IsLayoutSound(const std::vector<SECDockPlace>& layout) const
{
    if (layout.size() != m_docked.size())
        return FALSE;
    std::vector<UINT> seen;
    for (const SECDockPlace& place : layout)
    {
        if (std::find(seen.begin(), seen.end(), place.nBarID) != seen.end())
            return FALSE;
        seen.push_back(place.nBarID);
        const DockEntry* entry = nullptr;
        for (const DockEntry& candidate : m_docked)
        {
            if (static_cast<UINT>(candidate.bar->GetDlgCtrlID()) == place.nBarID)
                entry = &candidate;
        }
        if (!entry || !(m_dwDockSides & entry->bar->GetDockStyle() & place.nSide))
            return FALSE;
        if (place.bFloating && !IsOnDesktop(place.ptFloat, entry->bar->CalcFixedLayout(FALSE, TRUE)))
            return FALSE;
    }
    return TRUE;
}

void SECFrameWnd::ApplyLayout(const std::vector<SECDockPlace>& layout)
{
    for (const SECDockPlace& place : layout)
    {
        DockEntry* entry = nullptr;
        for (DockEntry& candidate : m_docked)
        {
            if (static_cast<UINT>(candidate.bar->GetDlgCtrlID()) == place.nBarID)
                entry = &candidate;
        }
        if (!entry)
            continue;
        CControlBar* bar = entry->bar;
        bar->ShowWindow(place.bVisible ? SW_SHOWNA : SW_HIDE);
        Dock(*entry, place.nSide);
        entry->place = place;
        entry->place.bFloating = FALSE;
        if (place.bFloating)
            FloatControlBar(bar, place.ptFloat);
    }
    RecalcLayout();
}

BOOL SECFrameWnd::SaveBarState(LPCSTR lpszProfileName)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    RememberDefaultLayout();
    std::vector<SECDockPlace> layout = CaptureLayout();
    app->WriteProfileString(lpszProfileName, nullptr, nullptr);
    BOOL written = app->WriteProfileInt(lpszProfileName, kCountEntry, static_cast<int>(layout.size()));
    for (size_t i = 0; i < layout.size() && written; ++i)
    {
        CString entry;
        entry.Format(kBarEntry, static_cast<int>(i));
        written = app->WriteProfileString(lpszProfileName, entry, layout[i].Format());
    }
    return written;
}

BOOL SECFrameWnd::LoadBarState(LPCSTR lpszProfileName)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    RememberDefaultLayout();
    int count = static_cast<int>(app->GetProfileInt(lpszProfileName, kCountEntry, -1));
    std::vector<SECDockPlace> layout;
    bool parsed = count >= 0 && count <= kMaxBars;
    for (int i = 0; parsed && i < count; ++i)
    {
        CString entry;
        entry.Format(kBarEntry, i);
        SECDockPlace place;
        parsed = place.Parse(app->GetProfileString(lpszProfileName, entry)) != FALSE;
        layout.push_back(place);
    }
    if (!parsed || !IsLayoutSound(layout))
    {
        ApplyLayout(m_defaultLayout);
        return FALSE;
    }
    ApplyLayout(layout);
    return TRUE;
}
