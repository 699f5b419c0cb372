// The command state of a window's child controls, asked of a command target: each child with a
// control id is updated as the command of that id. Dialogs and bars call it, since they get no
// menu of their own to update.
#pragma once

#include "MessageMap.h"

class CCmdTarget;
class CCmdUI;
class CWnd;

namespace kfw {

// Push buttons without a handler are disabled when bDisableIfNoHandler is set; other controls
// are left as they are. A child that handles the update itself (reflected) is not asked further.
void UpdateDialogControls(CWnd* pWnd, CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

// Whether the object's own message map has a reflected command-UI handler, and runs it.
BOOL RunReflectedUpdate(CCmdTarget* pObject, CCmdUI* pCmdUI);

} // namespace kfw

// A control's own command-UI handler: void fn(CCmdUI*).
#define ON_UPDATE_COMMAND_UI_REFLECT(fn)                                                                               \
    {WM_REFLECT_BASE + WM_COMMAND, nullptr, CN_UPDATE_COMMAND_UI, 0, 0, &kfw::InvokeUpdate<ThisClass, &ThisClass::fn>},
