// What the command line asks of the program: a file to open, the shell's DDE start ("/dde",
// the open that follows comes by DDE) and whether to show the start-up logo ("/nologo").
#pragma once

#include "CString.h"

class CCommandLineInfo
{
public:
    enum ShellCommand
    {
        FileNew,
        FileOpen,
        FileDDE,
        FileNothing = -1
    };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
    BOOL m_bShowSplash = TRUE;

    // One argument: a flag (lpszParam without its '/' or '-') or a file name.
    virtual void ParseParam(LPCSTR lpszParam, BOOL bFlag, BOOL bLast);
    // Every argument of a command line, program name excluded.
    void ParseArguments(int argc, const char* const* argv);
};
