// The loaded toolkit module's own answer to whether it may be unloaded: S_OK once every object
// it handed out is released, S_FALSE before; E_FAIL when the module is not loaded.
#pragma once

#include <windows.h>

HRESULT ToolkitCanUnloadNow();
