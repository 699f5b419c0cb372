// Notifications of the utility library's controls to their parents: WM_NOTIFY with an NMHDR of
// the control (and, for the value combo, the value after it).
#pragma once

#include <windows.h>

class CWnd;

// The record of a notification that carries a value.
struct VXNMVALUE
{
    NMHDR hdr;
    int value;
};

// Sends code to the control's parent; nothing without a parent. Answers the parent's result.
LRESULT VxNotifyParent(CWnd* pControl, UINT code);
LRESULT VxNotifyParentValue(CWnd* pControl, UINT code, int value);
