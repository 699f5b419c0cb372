// The player library's application object: the framework's thread and application state for the
// dialogs the library shows, living as long as the library is loaded.
#pragma once

#include "CWinApp.h"

class COvitraApp : public CWinApp
{
public:
    // The framework's own initialisation; the library has nothing more to set up.
    BOOL InitInstance() override;
};
