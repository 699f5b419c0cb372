// The application object the shell's dialog tests run under.
#include "CWinApp.h"

CWinApp theShellTestApp("KeldraShellTest");
