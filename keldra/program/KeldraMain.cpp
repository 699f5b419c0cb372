// The program's entry point: its one application object, started and run.
#include <windows.h>

#include "CKeldraApp.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The application object lives in this frame, not among the program's statics: its destructor
    // writes the models back through tables that are themselves statics, made on first use while
    // the program runs, and the run-time library destroys those before any static made earlier.
    CKeldraApp app;
    if (!app.InitInstance())
    {
        // A second copy or a failed start: the main window, when one was made, goes first.
        if (app.m_pMainWnd != nullptr)
            app.m_pMainWnd->DestroyWindow();
        return app.ExitInstance();
    }
    return app.Run();
}
