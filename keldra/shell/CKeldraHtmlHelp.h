// The program's help requests on their way to HTML Help: WinHelp commands become HTML Help
// commands, contexts become topics of the help file (CKeldraHelpTopicMap), and every call hands
// the help library the kind of data its command expects.
#pragma once

#include <windows.h>

// HTML Help's entry point: owner or control window, help file, command, command data.
typedef HWND(WINAPI* KeldraHtmlHelpEntry)(HWND, LPCSTR, UINT, DWORD_PTR);

class CKeldraHtmlHelp
{
public:
    // HTML Help's commands that the program uses.
    static const UINT kDisplayTopic = 0x0000;
    static const UINT kDisplayToc = 0x0001;
    static const UINT kHelpContext = 0x000F;
    static const UINT kContextMenuHelp = 0x0010;
    static const UINT kWmHelpHelp = 0x0011;

    // The HTML Help command for a WinHelp command: index and finder open the contents, context
    // menu and WM_HELP keep their kind, anything else is context help.
    static UINT CommandFromWinHelp(UINT winHelpCommand);

    // Opens help for `data` with an HTML Help command. Context-menu and WM_HELP help take a list
    // of (control id, topic) pairs for `control`; without a control that has an id they become
    // context help of the topic. The display-topic command's data is a file name and passes
    // unchanged. `entry` null means the default entry (see SetDefaultEntry); the help library's
    // own entry is called only for a help file that exists, else a box says the file is missing.
    static void Show(KeldraHtmlHelpEntry entry, HWND owner, HWND control, LPCSTR helpFile, DWORD_PTR data,
                     UINT command);

    // The entry that Show() uses when it is given none: the help library's own unless one was set
    // here (a test's recorder); null goes back to the library's. Answers the entry it replaces.
    static KeldraHtmlHelpEntry SetDefaultEntry(KeldraHtmlHelpEntry entry);
    // The help library's entry, or null when it cannot be loaded.
    static KeldraHtmlHelpEntry LibraryEntry();
};
