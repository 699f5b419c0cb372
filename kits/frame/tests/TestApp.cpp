// The application object every docking-frame test runs under.
#include "CWinApp.h"

CWinApp theDockFrameTestApp("KkitFrameTest");
