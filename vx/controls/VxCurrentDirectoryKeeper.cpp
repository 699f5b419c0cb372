/*
 * Saves the current directory on construction and restores it on destruction if it was read in
 * full.
 */
#include "VxCurrentDirectoryKeeper.h"

VxCurrentDirectoryKeeper::VxCurrentDirectoryKeeper()
{
    DWORD length = ::GetCurrentDirectoryA(MAX_PATH, m_folder);
    // The call answers 0 on failure and the size needed when the buffer is too small.
    m_kept = length > 0 && length < MAX_PATH;
}

VxCurrentDirectoryKeeper::~VxCurrentDirectoryKeeper()
{
    if (m_kept)
        ::SetCurrentDirectoryA(m_folder);
}
