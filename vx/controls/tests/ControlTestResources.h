// Resource ids of the control tests.
#pragma once

#define IDB_TEST_STRIP 500
