// The prompt's registered message, registered once when the program starts.
#include "CMMConversionPromptDlg.h"

const UINT CMMConversionPromptDlg::s_startConversionMessage =
    ::RegisterWindowMessageA("MM_RWM_CONVERSIONPROMPTDLG_STARTCONVERSION");
