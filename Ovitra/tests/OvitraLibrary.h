// Test-only: the built player library loaded the way an outside program loads it, from its file.
#pragma once

#include <windows.h>

#include <string>

#include "NarrowText.h"
#include "Ovitra.h"

class OvitraLibrary
{
public:
    OvitraLibrary();
    ~OvitraLibrary();
    OvitraLibrary(const OvitraLibrary&) = delete;
    OvitraLibrary& operator=(const OvitraLibrary&) = delete;

    HMODULE Module() const { return m_module; }
    // Found by name; null when the library or the export is missing.
    StartPlayerFunction StartPlayer() const { return m_startPlayer; }

private:
    HMODULE m_module;
    StartPlayerFunction m_startPlayer;
};

// A block with every field set to a value no player would write back, flags as given.
PLAYERPARAMS MarkedParams(DWORD flags);
