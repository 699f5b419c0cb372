// The application object every bar test runs under.
#include "CWinApp.h"

CWinApp theBarTestApp("KfwControlsTest");
