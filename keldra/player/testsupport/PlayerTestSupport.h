// What the player's dialog tests read from its windows, from the driver's thread.
#pragma once

#include <windows.h>

#include <cstdlib>

#include <string>

#include "PlayerPanes.h"

// The longest static text of a message box: its message.
std::string BoxText(HWND box);
std::string WindowCaption(HWND window);

// Shows the OK-only boxes that an unattended run skips, for the holder's lifetime. The C
// library's copy of the environment changes with the process's (the application's box reads
// the one, the player's the other).
class AttendedRun
{
public:
    AttendedRun() { _putenv("KOVA_UNATTENDED="); }
    ~AttendedRun() { _putenv("KOVA_UNATTENDED=1"); }
    AttendedRun(const AttendedRun&) = delete;
    AttendedRun& operator=(const AttendedRun&) = delete;
};
