// The library's entry: its one application object is initialised when a program loads the
// library and ends when the program frees it.
#include <windows.h>

#include "COvitraApp.h"

namespace {

COvitraApp theOvitraApp;

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        return theOvitraApp.InitInstance();
    if (reason == DLL_PROCESS_DETACH)
        theOvitraApp.ExitInstance();
    return TRUE;
}
