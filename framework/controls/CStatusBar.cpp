/*
 * Shows a row of text panes in a common status bar. SetIndicators builds m_panes from command ids,
 * and that vector is the master copy: the setters change it first and then send the result to the
 * control, with UpdateAllPanes turning widths and styles into pane edges. On each command update
 * OnUpdateCmdUI walks the panes with a CStatusCmdUI, whose overrides lead back into SetPaneStyle
 * and SetPaneText. A resize computes the edges again.
 */
#include "CStatusBar.h"

#include "CCmdUI.h"
#include "CWinApp.h"

namespace {

// Room for a pane's border on each side of its text.
const int kPaneBorder = 2;
// Added to the width of each fixed pane beyond its two borders.
const int kPaneGap = 2;

class CStatusCmdUI : public CCmdUI
{
public:
    CStatusBar* m_pBar = nullptr;

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        // A checked indicator is drawn raised; SBPS_POPOUT is cleared first so that unchecking
        // needs no branch of its own.
        UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? style | SBPS_POPOUT : style);
    }
    void SetText(LPCSTR lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};

CString LoadResourceString(UINT id)
{
    char buffer[512];
    // Text beyond 511 characters is cut off, and an id without a string yields an empty text.
    int length = ::LoadStringA(AfxGetResourceHandle(), id, buffer, sizeof buffer);
    return CString(length > 0 ? buffer : "");
}

} // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CStatusBar::~CStatusBar()
{
    // The window goes while m_panes still exists, since destroying it can send messages to this
    // object.
    DestroyWindow();
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    // The CCS_ flags stop the control from placing and sizing itself at the parent's edge, which
    // would compete with the bar layout.
    DWORD windowStyle = SplitStyle(dwStyle) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    return CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CStatusBar::TextWidth(LPCSTR text) const
{
    HDC dc = ::GetDC(m_hWnd);
    // Measures with the font the control draws with; a new DC starts with the system font, which
    // would give other widths.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // Earlier panes are dropped together with their texts and styles.
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i)
    {
        Pane pane = {lpIDArray[i], SBPS_NORMAL, 0, CString()};
        if (pane.id != ID_SEPARATOR)
        {
            pane.text = LoadResourceString(pane.id);
            // The width comes from the resource string and is not measured again, so a longer text
            // set later does not widen the pane.
            pane.cxText = TextWidth(pane.text);
        }
        else
        {
            // A pane without an indicator: a quarter of the screen, the first one stretching.
            pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            // On a screen 1920 wide a separator pane asks for 480; for the first pane this is only
            // a minimum, as it stretches.
            if (i == 0)
                pane.style |= SBPS_STRETCH | SBPS_NOBORDERS;
        }
        m_panes.push_back(pane);
    }
    UpdateAllPanes(TRUE, TRUE);
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
    {
        if (m_panes[i].id == nIDFind)
            return static_cast<int>(i);
    }
    // Where several panes share an id, the first one is found.
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    // at() throws std::out_of_range for a bad index, unlike SetPaneText, which returns FALSE.
    return m_panes.at(static_cast<size_t>(nIndex)).id;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!::SendMessageA(m_hWnd, SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        ::SetRectEmpty(lpRect);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    const Pane& pane = m_panes.at(static_cast<size_t>(nIndex));
    nID = pane.id;
    nStyle = pane.style;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    Pane& pane = m_panes.at(static_cast<size_t>(nIndex));
    pane.id = nID;
    pane.style = nStyle;
    pane.cxText = cxWidth;
    // The pane keeps its old text: a new id does not load its string.
    UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return m_panes.at(static_cast<size_t>(nIndex)).style;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    Pane& pane = m_panes.at(static_cast<size_t>(nIndex));
    // Command updates set the same style over and over, and leaving here spares the bar a repaint
    // each time.
    if (pane.style == nStyle)
        return;
    // Of the style bits only SBPS_STRETCH affects widths, so other changes leave the edges as they
    // are.
    BOOL stretchChanged = ((pane.style ^ nStyle) & SBPS_STRETCH) != 0;
    pane.style = nStyle;
    UpdateAllPanes(stretchChanged, TRUE);
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return m_panes.at(static_cast<size_t>(nIndex)).text;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    CString text(lpszNewText ? lpszNewText : "");
    // An unchanged text sends nothing, which avoids flicker on repeated updates.
    if (pane.text == text)
        return TRUE;
    pane.text = text;
    ::SendMessageA(m_hWnd, SB_SETTEXTA, static_cast<WPARAM>(nIndex) | (pane.style & (SBPS_NOBORDERS | SBPS_POPOUT)),
                   reinterpret_cast<LPARAM>(static_cast<LPCSTR>(pane.text)));
    if (bUpdate)
    {
        CRect rect;
        GetItemRect(nIndex, &rect);
        InvalidateRect(&rect, FALSE);
    }
    return TRUE;
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText)
{
    if (!m_hWnd || m_panes.empty())
        return;
    if (bUpdateRects)
    {
        CRect client;
        GetClientRect(&client);
        int fixed = 0;
        int stretching = 0;
        for (const Pane& pane : m_panes)
        {
            if (pane.style & SBPS_STRETCH)
                ++stretching;
            else
                fixed += pane.cxText + 2 * kPaneBorder + kPaneGap;
        }
        // With a client width of 500 and fixed panes of 40 and 60, fixed is 46 + 66 = 112 and
        // spare is 388. A stretching pane placed first gives the edges 388, 434 and 500.
        int spare = client.Width() - fixed;
        std::vector<int> edges;
        int right = 0;
        for (const Pane& pane : m_panes)
        {
            int width = pane.cxText + 2 * kPaneBorder + kPaneGap;
            if (pane.style & SBPS_STRETCH)
            {
                // The divisor is at least 1 here, because this pane was itself counted above.
                width = spare / stretching;
                // In a narrow window spare can be small or negative; the minimum keeps the edges
                // rising, though the last may lie outside the client area.
                if (width < pane.cxText + 2 * kPaneBorder)
                    width = pane.cxText + 2 * kPaneBorder;
            }
            right += width;
            // SB_SETPARTS expects the right edge of each part, not its width, hence the running
            // sum.
            edges.push_back(right);
        }
        ::SendMessageA(m_hWnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    }
    if (bUpdateText)
    {
        for (size_t i = 0; i < m_panes.size(); ++i)
            ::SendMessageA(m_hWnd, SB_SETTEXTA, i | (m_panes[i].style & (SBPS_NOBORDERS | SBPS_POPOUT)),
                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_panes[i].text)));
    }
    Invalidate(FALSE);
}

void CStatusBar::OnSize(UINT, int, int)
{
    // The control handles the new size first, and the panes are then fitted to it.
    Default();
    UpdateAllPanes(TRUE, FALSE);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // A font 16 high adds 16 + 4 + 4 = 24 to the height the base class computed.
    size.cy += metrics.tmHeight + 2 * kPaneBorder + 4;
    return size;
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    CStatusCmdUI state;
    state.m_pBar = this;
    state.m_pOther = this;
    for (size_t i = 0; i < m_panes.size(); ++i)
    {
        // The index tells the overrides which pane to change; the id is what the target is asked
        // about.
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_panes[i].id;
        if (state.m_nID != ID_SEPARATOR)
            state.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}
