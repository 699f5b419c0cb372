/*
 * Opens the HTML help for requests that arrive in WinHelp terms. A WinHelp command is first turned
 * into an HTML Help command; Show then maps the context to a topic and calls an entry function.
 * That function is the caller's, else the default one, else the one exported by the system's help
 * library.
 */
#include "CKeldraHtmlHelp.h"

#include "CKeldraHelpTopicMap.h"
#include "CString.h"
#include "CWinApp.h"

namespace {

// WinHelp's commands that do not become context help.
const UINT kWinHelpIndex = 0x0003;
const UINT kWinHelpContextMenu = 0x000A;
const UINT kWinHelpFinder = 0x000B;
const UINT kWinHelpWmHelp = 0x000C;

// While this is null, Show goes to the help library.
KeldraHtmlHelpEntry g_defaultEntry = nullptr;

const char kMissingHelpFile[] = "Help is not available: the help file \"%s\" cannot be found.";

// The help library opens nothing for a missing file and says nothing either.
bool HelpFileFound(LPCSTR helpFile)
{
    if (helpFile && *helpFile && ::GetFileAttributesA(helpFile) != INVALID_FILE_ATTRIBUTES)
        return true;
    CString text;
    text.Format(kMissingHelpFile, helpFile ? helpFile : "");
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
    return false;
}

} // namespace

// Hands back the previous entry so that a caller can restore it later.
KeldraHtmlHelpEntry CKeldraHtmlHelp::SetDefaultEntry(KeldraHtmlHelpEntry entry)
{
    KeldraHtmlHelpEntry previous = g_defaultEntry;
    g_defaultEntry = entry;
    return previous;
}

UINT CKeldraHtmlHelp::CommandFromWinHelp(UINT winHelpCommand)
{
    switch (winHelpCommand)
    {
    case kWinHelpIndex:
    case kWinHelpFinder:
        return kDisplayToc;
    case kWinHelpContextMenu:
        return kContextMenuHelp;
    case kWinHelpWmHelp:
        return kWmHelpHelp;
    default:
        return kHelpContext;
    }
}

KeldraHtmlHelpEntry CKeldraHtmlHelp::LibraryEntry()
{
    // Loaded on first use and kept until the process ends. A failed load is remembered too, so it
    // is not tried again.
    static HMODULE library = ::LoadLibraryA("hhctrl.ocx");
    if (!library)
        return nullptr;
    return reinterpret_cast<KeldraHtmlHelpEntry>(reinterpret_cast<void*>(::GetProcAddress(library, "HtmlHelpA")));
}

void CKeldraHtmlHelp::Show(KeldraHtmlHelpEntry entry, HWND owner, HWND control, LPCSTR helpFile, DWORD_PTR data,
                           UINT command)
{
    if (!entry)
        entry = g_defaultEntry;
    // The help file is checked just before the library is used; an entry that was supplied gets
    // the name unchecked.
    if (!entry)
    {
        if (!HelpFileFound(helpFile))
            return;
        entry = LibraryEntry();
    }
    if (!entry)
        return;
    // For this command the data is not a help context, so it is passed on without the topic map.
    if (command == kDisplayTopic)
    {
        entry(owner, helpFile, command, data);
        return;
    }
    DWORD_PTR topic = CKeldraHelpTopicMap::Get().GetTopic(data, command);
    if (command != kContextMenuHelp && command != kWmHelpHelp)
    {
        entry(owner, helpFile, command, topic);
        return;
    }
    // A missing or destroyed control, or one without an id, can't be matched in a list of pairs,
    // so the topic opens as plain context help instead.
    int controlId = control && ::IsWindow(control) ? ::GetDlgCtrlID(control) : 0;
    if (controlId == 0)
    {
        entry(owner, helpFile, kHelpContext, topic);
        return;
    }
    // The list ends with a pair of zeros; it lives for the call, which reads it before returning.
    DWORD pairs[4] = {static_cast<DWORD>(controlId), static_cast<DWORD>(topic), 0, 0};
    // These two commands take the control's own window, not the owner, and a list of id and topic
    // pairs: control 1021 with topic 5552 is passed as 1021, 5552, 0, 0.
    entry(control, helpFile, command, reinterpret_cast<DWORD_PTR>(pairs));
}
