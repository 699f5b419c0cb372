// The window that owns the shell's file operations of the models: the current thread's main
// window, or none. Kept in a source of its own so that the framework's window class stays away
// from the toolkit's headers.
#pragma once

#include <windows.h>

HWND KeldraShellOwner();
