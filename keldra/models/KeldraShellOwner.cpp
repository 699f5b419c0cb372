#include "KeldraShellOwner.h"

#include "CWinApp.h"
#include "CWnd.h"

HWND KeldraShellOwner()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}
