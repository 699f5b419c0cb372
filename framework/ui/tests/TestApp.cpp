// The application object every framework test runs under.
#include "CWinApp.h"

CWinApp theTestApp("KfwUiTest");
