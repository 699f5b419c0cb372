// The application object the dialog tests run under.
#include "CWinApp.h"

CWinApp theDialogsTestApp("KeldraDialogsTest");
