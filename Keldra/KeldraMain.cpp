// The program's entry point: its one application object, started and run.
#include <windows.h>

#include "CKeldraApp.h"

namespace {

CKeldraApp theApp;

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWinApp* app = AfxGetApp();
    if (!app->InitInstance())
    {
        // A second copy or a failed start: the main window, when one was made, goes first.
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
