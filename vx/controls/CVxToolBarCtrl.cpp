/*
 * Adds three things to a tool bar: command updates run on demand, drop-down corners found by hit
 * testing, and answers to the common control's customize notifications. UpdateCmdUI walks the
 * buttons and offers an update for those that are not separators. A right click opens a menu whose
 * command reaches OnCustomize; the customize dialog then fetches its buttons through
 * OnGetButtonInfo, and a change to the bar lays out the parent frame and updates the buttons
 * again.
 */
#include "CVxToolBarCtrl.h"

#include <algorithm>
#include <cstring>

#include "CVxToolCmdUI.h"
#include "CFrameWnd.h"
#include "CWinApp.h"
#include "UpdateDialogControls.h"
#include "VxControlsResources.h"

BEGIN_MESSAGE_MAP(CVxToolBarCtrl, CToolBar)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
    ON_COMMAND(ID_VX_TOOLBAR_CUSTOMIZE, OnCustomize)
    ON_NOTIFY_REFLECT(TBN_TOOLBARCHANGE, OnToolBarChange)
    ON_NOTIFY_REFLECT(TBN_GETBUTTONINFOA, OnGetButtonInfo)
    ON_NOTIFY_REFLECT(TBN_QUERYINSERT, OnQueryChange)
    ON_NOTIFY_REFLECT(TBN_QUERYDELETE, OnQueryChange)
    ON_NOTIFY_REFLECT(TBN_CUSTHELP, OnCustomizeHelp)
END_MESSAGE_MAP()

int CVxToolBarCtrl::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CToolBar::OnCreate(lpcs) == -1)
        return -1;
    ModifyStyle(0, TBSTYLE_FLAT);
    return 0;
}

BOOL CVxToolBarCtrl::IsCustomizable()
{
    return (GetStyle() & CCS_ADJUSTABLE) != 0;
}

void CVxToolBarCtrl::ReadButton(int nIndex, TBBUTTON* pButton)
{
    SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pButton));
    // After the flip a set bit means disabled: an enabled button comes back with TBSTATE_ENABLED
    // clear.
    pButton->fsState ^= TBSTATE_ENABLED;
}

void CVxToolBarCtrl::WriteButton(int nIndex, TBBUTTON* pButton)
{
    TBBUTTON current = {};
    ReadButton(nIndex, &current);
    // Both records return to the control's meaning of the bit before they are compared and
    // inserted. This changes the caller's record too, so it must not be passed in a second time
    // without another flip.
    pButton->fsState ^= TBSTATE_ENABLED;
    current.fsState ^= TBSTATE_ENABLED;
    std::memset(pButton->bReserved, 0, sizeof pButton->bReserved);
    std::memset(current.bReserved, 0, sizeof current.bReserved);
    if (current.iBitmap == pButton->iBitmap && current.idCommand == pButton->idCommand &&
        current.fsState == pButton->fsState && current.fsStyle == pButton->fsStyle &&
        current.dwData == pButton->dwData && current.iString == pButton->iString)
        return;
    // Rebuilt out of sight, so the control does not paint the gap between delete and insert.
    DWORD style = GetStyle();
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~WS_VISIBLE));
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex));
    SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pButton));
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(GetStyle() | (style & WS_VISIBLE)));
    // For a separator iBitmap is its width. A new width, or a change to or from a separator,
    // shifts the buttons behind it, so the whole bar is repainted instead of one rectangle.
    BOOL separatorChanged = ((current.fsStyle ^ pButton->fsStyle) & TBSTYLE_SEP) != 0 ||
                            ((pButton->fsStyle & TBSTYLE_SEP) && current.iBitmap != pButton->iBitmap);
    if (separatorChanged)
    {
        Invalidate(FALSE);
        return;
    }
    RECT rect = {};
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rect));
    InvalidateRect(&rect, FALSE);
}

void CVxToolBarCtrl::UpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    CVxToolCmdUI state;
    state.m_pToolBar = this;
    state.m_pOther = this;
    int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    for (int i = 0; i < count; ++i)
    {
        TBBUTTON button = {};
        ReadButton(i, &button);
        if (button.fsStyle & TBSTYLE_SEP)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = static_cast<UINT>(button.idCommand);
        // The order matters: the reflected update comes first, then the bar's own OnCmdMsg, and
        // pTarget is asked through DoUpdate just when neither has handled the command.
        if (kfw::RunReflectedUpdate(this, &state))
            continue;
        if (OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr))
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHandler);
    }
    kfw::UpdateDialogControls(this, pTarget, bDisableIfNoHandler);
}

void CVxToolBarCtrl::OnLButtonDown(UINT, POINT point)
{
    int count = GetCount();
    for (int i = 0; i < count; ++i)
    {
        CRect rect;
        GetItemRect(i, &rect);
        if (!::PtInRect(&rect, point))
            continue;
        bool dropDown = std::find(m_dropDownButtons.begin(), m_dropDownButtons.end(), static_cast<UINT>(i)) !=
                        m_dropDownButtons.end();
        // The drop-down part starts at two thirds of the width and of the height: in a 24 by 24
        // button at 0,0 it begins at x 16, y 16.
        bool lowerRight = point.x >= rect.left + rect.Width() * 2 / 3 && point.y >= rect.top + rect.Height() * 2 / 3;
        UINT command = GetItemID(i);
        CWnd* mainWnd = AfxGetMainWnd();
        // A disabled button or an absent main window falls through to Default and is treated as an
        // ordinary press.
        if (dropDown && lowerRight && SendMessage(TB_ISBUTTONENABLED, command) && mainWnd)
        {
            NMTOOLBARA notice = {};
            notice.hdr.hwndFrom = m_hWnd;
            notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
            notice.hdr.code = TBN_DROPDOWN;
            notice.iItem = static_cast<int>(command);
            // Fetched directly rather than through ReadButton, so the receiver sees the enabled
            // bit in the control's own meaning.
            SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&notice.tbButton));
            mainWnd->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notice));
            // Default is skipped, otherwise the control would start a normal press as well.
            return;
        }
        break;
    }
    Default();
}

LRESULT CVxToolBarCtrl::OnRButtonDown(WPARAM, LPARAM lParam)
{
    if (!IsCustomizable())
        return 0;
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_VX_TOOLBAR_CUSTOMIZE));
    if (!menu)
        return 0;
    // LOWORD and HIWORD are unsigned; the casts keep negative coordinates negative. The menu needs
    // screen coordinates, and with this window as its owner the chosen command arrives here.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(&point);
    ::TrackPopupMenu(::GetSubMenu(menu, 0), TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    return 0;
}

void CVxToolBarCtrl::OnCustomize()
{
    SendMessage(TB_CUSTOMIZE);
}

void CVxToolBarCtrl::OnToolBarChange(NMHDR*, LRESULT* pResult)
{
    // Bars are never floating here, so the buttons need no re-wrapping.
    CFrameWnd* frame = GetParentFrame();
    // Without a parent frame, refreshing the buttons is left to the owner of the bar.
    if (frame)
    {
        frame->RecalcLayout(TRUE);
        UpdateCmdUI(frame, TRUE);
    }
    *pResult = 0;
}

void CVxToolBarCtrl::OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTOOLBARA* info = reinterpret_cast<NMTOOLBARA*>(pNMHDR);
    // The dialog asks with iItem counting up from 0, and FALSE ends its list.
    if (info->iItem < 0 || static_cast<UINT>(info->iItem) >= m_nCustomizeCount || !m_pCustomizeIds)
    {
        *pResult = FALSE;
        return;
    }
    UINT command = m_pCustomizeIds[info->iItem];
    // The list position is also the image index, so m_pCustomizeIds must follow the order of the
    // bar's images.
    info->tbButton.iBitmap = info->iItem;
    info->tbButton.idCommand = static_cast<int>(command);
    info->tbButton.fsState = TBSTATE_ENABLED;
    info->tbButton.fsStyle = TBSTYLE_BUTTON;
    info->tbButton.iString = -1;
    if (info->pszText && info->cchText > 0)
    {
        // The button's text is the part of its command string after the first line break.
        char prompt[512] = "";
        ::LoadStringA(AfxGetResourceHandle(), command, prompt, sizeof prompt);
        const char* newline = std::strchr(prompt, '\n');
        lstrcpynA(info->pszText, newline ? newline + 1 : "???", info->cchText);
    }
    *pResult = TRUE;
}

// Serves both TBN_QUERYINSERT and TBN_QUERYDELETE; TRUE permits the insertion or deletion.
void CVxToolBarCtrl::OnQueryChange(NMHDR*, LRESULT* pResult)
{
    *pResult = TRUE;
}

void CVxToolBarCtrl::OnCustomizeHelp(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}
