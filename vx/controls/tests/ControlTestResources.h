// Resource ids of the control tests.
#pragma once

#define IDB_TEST_STRIP 500
#define IDR_TEST_TOOLBAR 501
#define ID_TEST_PLAY 32101
#define ID_TEST_STOP 32102
#define ID_TEST_OPEN 32103
#define IDR_TEST_MENU 502
#define ID_TEST_CLIP 32201
