// Resources of the kit's window tests.
#pragma once

#define IDB_KIT_SPLASH_TEST 200
