#include "WindowManagerRequest.h"

#include <string>

#include "NarrowText.h"
#include "TempPath.h"
#include "WaitUntil.h"
#include "WinePath.h"

namespace {

// The display's own tool for the manager's requests, a program of the host: the platform starts
// it with the session's display in its environment and hands back no exit code of it, so it
// leaves a file once the manager has carried the request out.
const char kTool[] = "/usr/bin/xdotool";
// How long a user keeps the window minimised before bringing it back.
const DWORD kMinimisedMs = 1000;

std::string ProgramFileName()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string whole(path, length);
    const size_t slash = whole.find_last_of("\\/");
    return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

// Whether a text can stand inside single quotes in the command line the tool is started with.
bool Quotable(const std::string& text)
{
    return !text.empty() && text.find_first_of("\"'\\`$") == std::string::npos;
}

// The window's title as a pattern that matches it alone, from start to end; empty when the title
// is empty or cannot be quoted.
std::string TitlePattern(HWND window)
{
    char title[512] = {};
    GetWindowTextA(window, title, sizeof title);
    if (!Quotable(title))
        return std::string();
    std::string pattern = "^";
    for (const char* c = title; *c != '\0'; ++c)
    {
        if (std::string(".[]()*+?{}|^").find(*c) != std::string::npos)
            pattern += '\\';
        pattern += *c;
    }
    return pattern + "$";
}

// `action` is one of the tool's window commands, given --sync so that it ends once the manager has
// carried it out.
bool Request(HWND window, const char* action, DWORD timeoutMs)
{
    const std::string pattern = TitlePattern(window);
    const TempPath done(L"window-manager-request.done");
    const std::string doneUnix = UnixPath(Narrow(done.Path()).c_str());
    if (pattern.empty() || !Quotable(doneUnix))
        return false;
    // The tool's complaints while it waits for the manager (a property not there yet) are its own.
    std::string line = std::string("/bin/sh -c \"") + kTool + " search --name '" + pattern + "' " + action +
                       " --sync 2>/dev/null && : > '" + doneUnix + "'\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return WaitUntil([&] { return done.Exists(); }, timeoutMs);
}

} // namespace

bool UnderWindowManager()
{
    const std::string key = "Software\\Wine\\AppDefaults\\" + ProgramFileName() + "\\X11 Driver";
    char value[8] = {};
    DWORD size = sizeof value;
    return RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "Managed", RRF_RT_REG_SZ, nullptr, value, &size) ==
               ERROR_SUCCESS &&
           (value[0] == 'Y' || value[0] == 'y');
}

bool IconifyThroughWindowManager(HWND window, DWORD timeoutMs)
{
    return Request(window, "windowminimize", timeoutMs);
}

bool ActivateThroughWindowManager(HWND window, DWORD timeoutMs)
{
    return Request(window, "windowactivate", timeoutMs);
}

std::string MinimiseAndRestore(HWND window, DWORD timeoutMs)
{
    if (!UnderWindowManager())
    {
        SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        return std::string();
    }
    if (!IconifyThroughWindowManager(window, timeoutMs) ||
        !WaitUntil([&] { return IsIconic(window) != FALSE; }, timeoutMs))
        return "the window manager did not minimise the window";
    // The user leaves the window minimised a moment: part of what the user does, not a wait for a
    // result (a window the manager brought back within a tenth of a second kept its pixels,
    // measured, so such a restore would show nothing of a fault).
    Sleep(kMinimisedMs);
    if (!ActivateThroughWindowManager(window, timeoutMs) || !WaitUntil([&] { return !IsIconic(window); }, timeoutMs))
        return "the window manager did not bring the window back";
    return std::string();
}
