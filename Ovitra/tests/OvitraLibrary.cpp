/*
 * Loads the library and looks up its entry point once, at construction; the pointer is good only
 * while the object lives.
 */
#include "OvitraLibrary.h"

#include "WinePath.h"

// The module is declared first in the class, so it is loaded before the lookup uses it.
OvitraLibrary::OvitraLibrary()
    : m_module(::LoadLibraryW(WinePath(OVITRA_DLL_PATH).c_str())),
      m_startPlayer(m_module ? reinterpret_cast<StartPlayerFunction>(
                                   reinterpret_cast<void (*)()>(::GetProcAddress(m_module, "StartPlayer")))
                             : nullptr)
{
}

OvitraLibrary::~OvitraLibrary()
{
    if (m_module)
        ::FreeLibrary(m_module);
}

PLAYERPARAMS MarkedParams(DWORD flags)
{
    PLAYERPARAMS params = {};
    params.dwFlags = flags;
    params.x = 11;
    params.y = 12;
    params.cx = 13;
    params.cy = 14;
    params.bMaximized = 7;
    params.bMinimized = 7;
    params.bFitPlayerToVideo = 7;
    // Past the highest zoom bit, 0x40 for level 6.
    params.dwZoomLevel = 0x100;
    params.nBalance = 777;
    params.nVolume = 777;
    params.bMute = 7;
    params.bFitVideoToPlayer = 7;
    params.bMaintainAspectRatio = 7;
    return params;
}
