// Puts the process's current directory back as it was when the keeper was made: a chooser
// dialog must not leave the whole process in another folder.
#pragma once

#include <windows.h>

class VxCurrentDirectoryKeeper
{
public:
    VxCurrentDirectoryKeeper();
    ~VxCurrentDirectoryKeeper();
    VxCurrentDirectoryKeeper(const VxCurrentDirectoryKeeper&) = delete;
    VxCurrentDirectoryKeeper& operator=(const VxCurrentDirectoryKeeper&) = delete;

private:
    char m_folder[MAX_PATH] = "";
    bool m_kept;
};
