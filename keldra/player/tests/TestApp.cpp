// The application object the player tests run under.
#include "CWinApp.h"

CWinApp thePlayerTestApp("KeldraPlayerTest");
