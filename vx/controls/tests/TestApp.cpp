// The application object every control test runs under.
#include "CWinApp.h"

CWinApp theControlsTestApp("VxControlsTest");
