// The tool tips of the player's tool bar and controls, from the string resources of their ids.
#include <commctrl.h>

#include "CMMPlayerDlg.h"
#include "PlayerToolTips.h"

BOOL CMMPlayerDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY)
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        const bool tip = header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW;
        if ((tip && OnToolTipText(header)) || (!tip && OnSliderNotify(header)))
        {
            *pResult = 0;
            return TRUE;
        }
    }
    return CDialog::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CMMPlayerDlg::OnToolTipText(NMHDR* header)
{
    return FillPlayerToolTipText(header);
}
