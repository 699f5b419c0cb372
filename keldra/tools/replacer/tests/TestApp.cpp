// The application object the replacer tests run under.
#include "CWinApp.h"

CWinApp theReplacerTestApp("KeldraReplacerTest");
