// The application object the join tests run under.
#include "CWinApp.h"

CWinApp theJoinTestApp("KeldraJoinTest");
