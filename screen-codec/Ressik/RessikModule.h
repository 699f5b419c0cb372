// The driver module's own handle, kept by DllMain for its dialogs and for
// registration.
#pragma once

#include <windows.h>

HINSTANCE RessikModuleHandle();
