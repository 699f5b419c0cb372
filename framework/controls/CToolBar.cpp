/*
 * Runs a common tool bar as a control bar. LoadToolBar reads sizes and command ids from a
 * resource, then LoadBitmap fills m_images and SetButtons adds the buttons. The buttons live in
 * the control, and GetButton and SetButton translate between its enabled bit and the inverted,
 * disabled bit used by the rest of the class. OnUpdateCmdUI walks the buttons with a CToolCmdUI,
 * whose changes return through SetButtonStyle. That path writes only real differences, so repeated
 * updates do not repaint the bar.
 */
#include "CToolBar.h"

#include "CCmdUI.h"
#include "CWinApp.h"
#include "KfwMessages.h"
#include "UpdateDialogControls.h"

namespace {

// The command-UI object of one button.
class CToolCmdUI : public CCmdUI
{
public:
    CToolBar* m_pBar = nullptr;

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        UINT style = m_pBar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
        if (!bOn)
            style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
        m_pBar->SetButtonStyle(static_cast<int>(m_nIndex), style);
    }
    void SetCheck(int nCheck) override
    {
        // Both marks are cleared first, so that checked and indeterminate exclude each other: 0
        // leaves neither, 1 sets checked, 2 sets indeterminate.
        UINT style = m_pBar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            style |= TBBS_CHECKED;
        else if (nCheck == 2)
            style |= TBBS_INDETERMINATE;
        m_pBar->SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
    }
    // Text from update handlers is ignored, so the buttons keep showing just their images.
    void SetText(LPCSTR) override {}
};

// Laid over the raw resource bytes, so the order and the WORD size of the fields must stay as they
// are: 8 bytes in front of the ids.
struct ToolBarResource
{
    WORD version;
    WORD width;
    WORD height;
    WORD count;
    // followed by count command ids
};

} // namespace

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CToolBar::~CToolBar()
{
    DestroyWindow();
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    m_cxLeftBorder = rcBorders.left;
    m_cyTopBorder = rcBorders.top;
    m_cxRightBorder = rcBorders.right;
    m_cyBottomBorder = rcBorders.bottom;
    DWORD windowStyle =
        SplitStyle(dwStyle) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // The control needs the structure size before the first button is added, as it tells the
    // version of TBBUTTON by it.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Passes 0 as control style, so a bar made here lacks the TBSTYLE_FLAT that CreateEx has by
    // default.
    return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder),
                    nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    HINSTANCE instance = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(instance, MAKEINTRESOURCEA(nIDResource), RT_TOOLBAR_RESOURCE);
    if (!found)
        return FALSE;
    DWORD size = ::SizeofResource(instance, found);
    const ToolBarResource* data = static_cast<const ToolBarResource*>(::LockResource(::LoadResource(instance, found)));
    // The fixed part is checked before count is read from it. With 10 ids the resource must hold
    // at least 8 + 20 = 28 bytes.
    if (!data || size < sizeof(ToolBarResource) || data->version != 1 ||
        size < sizeof(ToolBarResource) + data->count * sizeof(WORD))
        return FALSE;
    const WORD* ids = reinterpret_cast<const WORD*>(data + 1);
    std::vector<UINT> commands(ids, ids + data->count);
    // Sizes come before the bitmap, because LoadBitmap cuts the strip by m_sizeImage. Images of 16
    // by 15 give buttons of 23 by 22, the same as the defaults.
    SetSizes(CSize(data->width + 7, data->height + 7), CSize(data->width, data->height));
    if (!LoadBitmap(nIDResource))
        return FALSE;
    return SetButtons(commands.data(), static_cast<int>(commands.size()));
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return FALSE;
    // Light grey marks the transparent pixels of tool-bar bitmaps.
    m_images.DeleteImageList();
    // ImageList_AddMasked copies the pixels, so the bitmap is deleted below whether or not this
    // succeeds.
    BOOL made = m_images.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, 0, 4) &&
                ImageList_AddMasked(m_images.m_hImageList, bitmap, RGB(192, 192, 192)) >= 0;
    ::DeleteObject(bitmap);
    if (!made)
        return FALSE;
    // The control only borrows the list; m_images owns it and must outlive its use by the window.
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.m_hImageList));
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    // Without a window the sizes are only remembered; SetButtons applies them later.
    if (m_hWnd)
    {
        SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
        SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
    }
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    // Deletes the first button until the control reports that none is left.
    while (SendMessage(TB_DELETEBUTTON, 0) != 0)
    {
    }
    // Separators use up no image: for the ids 100, 0, 101 the buttons get images 0 and 1.
    int image = 0;
    for (int i = 0; i < nIDCount; ++i)
    {
        TBBUTTON button = {};
        button.idCommand = static_cast<int>(lpIDArray[i]);
        if (lpIDArray[i] == ID_SEPARATOR)
        {
            button.fsStyle = TBSTYLE_SEP;
            // For a separator this field is its width in pixels, not an image number.
            button.iBitmap = 6;
        }
        else
        {
            button.fsStyle = TBSTYLE_BUTTON;
            button.fsState = TBSTATE_ENABLED;
            button.iBitmap = image++;
        }
        // On failure the buttons added so far remain in the bar.
        if (!SendMessage(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button)))
            return FALSE;
    }
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

int CToolBar::GetCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0));
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    // The control answers -1 when no button has the id.
    return static_cast<int>(::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, nIDFind, 0));
}

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON button = {};
    GetButton(nIndex, &button);
    return static_cast<UINT>(button.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!::SendMessageA(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        ::SetRectEmpty(lpRect);
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON button = {};
    GetButton(nIndex, &button);
    // Style in the low word, state in the high word. A plain enabled button gives 0, because
    // GetButton has flipped its enabled bit to clear.
    return static_cast<UINT>(MAKELONG(button.fsStyle, button.fsState));
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTON button = {};
    GetButton(nIndex, &button);
    // Only the low byte of each word is used, matching the byte fields of TBBUTTON.
    BYTE style = LOBYTE(LOWORD(nStyle));
    BYTE state = LOBYTE(HIWORD(nStyle));
    if (button.fsStyle != style || button.fsState != state)
    {
        button.fsStyle = style;
        button.fsState = state;
        SetButton(nIndex, &button);
    }
}

void CToolBar::GetButton(int nIndex, TBBUTTON* pButton) const
{
    ::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pButton));
    // Flipping is its own inverse, so SetButton uses the same operation to get back to the
    // control's form.
    pButton->fsState ^= TBSTATE_ENABLED;
}

void CToolBar::SetButton(int nIndex, TBBUTTON* pButton)
{
    TBBUTTON current = {};
    GetButton(nIndex, &current);
    // Converts the caller's structure in place; after the call it holds the control's form and
    // must not be passed in again as it is.
    pButton->fsState ^= TBSTATE_ENABLED;
    current.fsState ^= TBSTATE_ENABLED;
    if (current.fsStyle == pButton->fsStyle && current.fsState == pButton->fsState &&
        current.idCommand == pButton->idCommand && current.iBitmap == pButton->iBitmap)
        return;
    if (current.fsStyle == pButton->fsStyle && current.idCommand == pButton->idCommand &&
        current.iBitmap == pButton->iBitmap)
    {
        // Only the state changed: the control redraws the button itself.
        SendMessage(TB_SETSTATE, static_cast<WPARAM>(pButton->idCommand), MAKELPARAM(pButton->fsState, 0));
        return;
    }
    // For a change of style, id or image the button is removed and inserted at the same index, so
    // its neighbours keep their positions.
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex));
    SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pButton));
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CControlBar::CalcFixedLayout(FALSE, bHorz);
    int count = GetCount();
    // Starts empty and grows to the farthest right and bottom edges, which also covers buttons
    // wrapped onto several rows.
    CRect extent;
    for (int i = 0; i < count; ++i)
    {
        CRect item;
        GetItemRect(i, &item);
        extent.right = item.right > extent.right ? item.right : extent.right;
        extent.bottom = item.bottom > extent.bottom ? item.bottom : extent.bottom;
    }
    // A bar without buttons still gets the height of one button.
    if (extent.bottom == 0)
        extent.bottom = m_sizeButton.cy;
    size.cx += extent.right;
    size.cy += extent.bottom;
    if (bStretch)
    {
        // Stretching replaces only the length along the bar; the thickness still follows the
        // buttons.
        CSize full = CControlBar::CalcFixedLayout(TRUE, bHorz);
        if (bHorz)
            size.cx = full.cx;
        else
            size.cy = full.cy;
    }
    return size;
}

void CToolBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    CToolCmdUI state;
    state.m_pBar = this;
    state.m_pOther = this;
    int count = GetCount();
    for (int i = 0; i < count; ++i)
    {
        TBBUTTON button = {};
        GetButton(i, &button);
        if (button.fsStyle & TBSTYLE_SEP)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = static_cast<UINT>(button.idCommand);
        // The bar gets the first chance to handle the update itself; the target is asked only when
        // this returns false.
        if (!kfw::RunReflectedUpdate(this, &state))
            state.DoUpdate(pTarget, bDisableIfNoHandler);
    }
    kfw::UpdateDialogControls(this, pTarget, bDisableIfNoHandler);
}

LRESULT CToolBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    // The casts keep the sign: a packed 0xFFFF becomes -1 for a point left of or above the client
    // area, not 65535.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    int index = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
    // The hit test gives a negative value for a separator or a point outside the buttons.
    if (index < 0 || index >= GetCount())
        return 0;
    UINT id = GetItemID(index);
    return id ? HID_BASE_COMMAND + id : 0;
}
