// The kit's status bar: the framework's status bar whose panes are never disabled for lack of
// a command handler (a pane shows a state, not a command), so it can switch between layouts
// (indicator arrays) whose panes only some handlers update.
#pragma once

#include "CStatusBar.h"

class SECStatusBar : public CStatusBar
{
public:
    SECStatusBar() = default;

    void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) override;
};
