// Resource identifiers of TorvexE.dll.
#pragma once

// Property page.
#define IDD_SCRCAP_PROPERTIES 3
#define IDS_PROPERTIES_TITLE 100
#define IDC_STATUS_LINE 110
#define IDC_CURSOR_LIST 1001
#define IDC_SOURCE_LIST 1002
#define IDC_FRAME_RATE 1003
#define IDC_FRAME_RATE_SPIN 1004
#define IDC_SHOW_CURSOR 1005
#define IDC_ENABLE_REGION 1006
#define IDC_LEFT 1007
#define IDC_TOP 1008
#define IDC_RIGHT 1009
#define IDC_BOTTOM 1010
#define IDC_LEFT_SPIN 1011
#define IDC_TOP_SPIN 1012
#define IDC_RIGHT_SPIN 1013
#define IDC_BOTTOM_SPIN 1014
#define IDC_FINDER_PLACE 1016
#define IDC_WINDOW_HANDLE 1020
#define IDC_WINDOW_TEXT 1021
#define IDC_WINDOW_RECT 1022
#define IDC_FILL_SWATCH 1087
#define IDC_REGION_TOOL 1128
#define IDC_SHOW_PAN 1129
#define IDC_SHOW_CROSS 1130
#define IDC_SHOW_XY 1131
#define IDC_SHOW_WH 1132
#define IDC_ON_CLOSE 1134
#define IDC_ON_MINIMIZE 1135
#define IDC_ON_AREA_CHANGE 1136
#define IDC_TRACK_WINDOW 1137
#define IDC_FILL_COLOR 1140
#define IDC_ACTUAL_CURSOR 1141
#define IDC_CAPTURE_OPTION 1142

// Region tool zoom window.
#define IDD_ZOOM 27005
#define IDC_ZOOM_PICTURE 27051
#define IDC_ZOOM_X 27037
#define IDC_ZOOM_Y 27039
#define IDC_ZOOM_W 27042
#define IDC_ZOOM_H 27047

// Selection tool images.
#define IDB_FINDER_ICON 101
#define IDB_FINDER_BACK 102
#define IDC_FINDER_CONTROL_CURSOR 103
#define IDC_FINDER_CURSOR 105

// Messages from the finder control to its page: the window under the cursor while dragging
// (lParam FINDER_TRACK_CANCELED when Esc ended the drag), and the window dropped on.
#define WM_FINDER_TRACK (WM_USER + 1)
#define WM_FINDER_DROP (WM_USER + 2)
#define FINDER_TRACK_CANCELED 1
