// Attaches the next window that the calling thread creates to a framework object, before the
// window sees its first message (WM_NCCREATE), so that WM_CREATE and WM_INITDIALOG already reach
// the object's message map. Used around CreateWindowEx, dialog creation and property sheets.
#pragma once

class CWnd;

namespace kfw {

void HookWindowCreate(CWnd* pWnd);
// Clears a hook that no window took; TRUE when a window was attached.
bool UnhookWindowCreate();

} // namespace kfw
