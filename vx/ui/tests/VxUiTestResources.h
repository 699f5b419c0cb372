// Resources of the utility library's window tests.
#pragma once

// A 40 x 30 picture in pure blue, 24 bits per pixel (no palette of its own).
#define IDB_VX_TEST_SPLASH 161
