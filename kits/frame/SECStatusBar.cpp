#include "SECStatusBar.h"

void SECStatusBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL)
{
    CStatusBar::OnUpdateCmdUI(pTarget, FALSE);
}
