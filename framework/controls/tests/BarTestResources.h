// Resource ids of the bar tests.
#pragma once

#define IDR_BAR_TEST 100
#define IDR_BAR_TEST_NO_BITMAP 101
#define IDM_BAR_TEST 102

#define ID_BAR_ONE 32001
#define ID_BAR_TWO 32002
#define ID_BAR_THREE 32003

#define ID_INDICATOR_CAPS 59137
#define ID_INDICATOR_NUM 59138

#define IDR_FRAME_TEST 110
#define ID_FRAME_HELP_VIEW 111
