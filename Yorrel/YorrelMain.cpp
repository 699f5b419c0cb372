// The program's entry: the application object does its work in InitInstance and answers FALSE,
// so no message loop runs.
#include <windows.h>

#include "CYorrelApp.h"

namespace {

CYorrelApp theYorrelApp;

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (!theYorrelApp.InitInstance())
        return theYorrelApp.ExitInstance();
    return theYorrelApp.Run();
}
