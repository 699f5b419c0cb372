// The framework's bar styles (the low word and the gripper bit of a bar's style), tool-bar
// button styles (the control's style in the low word, its state in the high word, with the
// enabled state inverted as "disabled") and status-bar pane styles.
#pragma once

#include <windows.h>

#include <commctrl.h>

#define CBRS_FLOATING 0x0001u
#define CBRS_SIZE_FIXED 0x0002u
#define CBRS_SIZE_DYNAMIC 0x0004u
#define CBRS_HIDE_INPLACE 0x0008u
#define CBRS_TOOLTIPS 0x0010u
#define CBRS_FLYBY 0x0020u
#define CBRS_FLOAT_MULTI 0x0040u
#define CBRS_BORDER_3D 0x0080u
#define CBRS_BORDER_LEFT 0x0100u
#define CBRS_BORDER_TOP 0x0200u
#define CBRS_BORDER_RIGHT 0x0400u
#define CBRS_BORDER_BOTTOM 0x0800u
#define CBRS_BORDER_ANY 0x0F00u
#define CBRS_ALIGN_LEFT 0x1000u
#define CBRS_ALIGN_TOP 0x2000u
#define CBRS_ALIGN_RIGHT 0x4000u
#define CBRS_ALIGN_BOTTOM 0x8000u
#define CBRS_ALIGN_ANY 0xF000u
#define CBRS_GRIPPER 0x00400000u
#define CBRS_ALL 0x0040FFFFu
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_NOALIGN 0u

#define TBBS_BUTTON static_cast<UINT>(MAKELONG(TBSTYLE_BUTTON, 0))
#define TBBS_SEPARATOR static_cast<UINT>(MAKELONG(TBSTYLE_SEP, 0))
#define TBBS_CHECKBOX static_cast<UINT>(MAKELONG(TBSTYLE_CHECK, 0))
#define TBBS_GROUP static_cast<UINT>(MAKELONG(TBSTYLE_GROUP, 0))
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN static_cast<UINT>(MAKELONG(TBSTYLE_DROPDOWN, 0))
#define TBBS_CHECKED static_cast<UINT>(MAKELONG(0, TBSTATE_CHECKED))
#define TBBS_PRESSED static_cast<UINT>(MAKELONG(0, TBSTATE_PRESSED))
#define TBBS_DISABLED static_cast<UINT>(MAKELONG(0, TBSTATE_ENABLED))
#define TBBS_INDETERMINATE static_cast<UINT>(MAKELONG(0, TBSTATE_INDETERMINATE))
#define TBBS_HIDDEN static_cast<UINT>(MAKELONG(0, TBSTATE_HIDDEN))
#define TBBS_WRAPPED static_cast<UINT>(MAKELONG(0, TBSTATE_WRAP))

#define SBPS_NORMAL 0x0000u
#define SBPS_NOBORDERS static_cast<UINT>(SBT_NOBORDERS)
#define SBPS_POPOUT static_cast<UINT>(SBT_POPOUT)
#define SBPS_OWNERDRAW static_cast<UINT>(SBT_OWNERDRAW)
#define SBPS_DISABLED 0x04000000u
#define SBPS_STRETCH 0x08000000u

// A status-bar pane or tool-bar button without a command.
#define ID_SEPARATOR 0u
// The window that fills what the bars leave of a frame's client area.
#define AFX_IDW_PANE_FIRST 0xE900u
#define AFX_IDW_TOOLBAR 0xE800u
#define AFX_IDW_STATUS_BAR 0xE801u
