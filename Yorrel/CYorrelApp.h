// The association remover: a program without a window that takes the worklist file type away
// from the main program again and tells the shell. Its work is done in InitInstance, which
// answers FALSE so the program ends without a message loop.
#pragma once

#include <windows.h>

#include "CWinApp.h"

// The worklist ProgID and extension the main program registers.
extern const char kYorrelWorklistProgId[];
extern const char kYorrelWorklistExtension[];

class CYorrelApp : public CWinApp
{
public:
    CYorrelApp();

    BOOL InitInstance() override;

    // The four steps, each ignoring its errors.
    static void RemoveProgId();
    // Empties the extension's default value when it names our ProgID; another program's
    // association is left as it is.
    static void ReleaseExtension();
    static void RemoveExplorerChoice();
    static void NotifyShell();
};
