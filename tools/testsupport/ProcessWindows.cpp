#include "ProcessWindows.h"

namespace {

struct Description
{
    DWORD processId;
    std::string text;
};

BOOL CALLBACK DescribeProcessWindow(HWND window, LPARAM parameter)
{
    Description* description = reinterpret_cast<Description*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != description->processId)
    {
        return TRUE;
    }
    char className[64] = "";
    char text[256] = "";
    ::GetClassNameA(window, className, sizeof className);
    ::GetWindowTextA(window, text, sizeof text);
    description->text += std::string("  ") + className + " \"" + text + "\"" +
                         (::IsWindowVisible(window) ? " visible" : "") +
                         (::IsWindowEnabled(window) ? "" : " disabled") + "\n";
    return TRUE;
}

struct WindowSearch
{
    DWORD processId;
    const char* className;
    const std::function<bool(HWND)>& accepts;
    HWND found;
};

BOOL CALLBACK FindWindowOfSearch(HWND window, LPARAM parameter)
{
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    char className[64] = "";
    ::GetClassNameA(window, className, sizeof className);
    if (owner != search->processId || !::IsWindowVisible(window) || std::string(className) != search->className ||
        (search->accepts && !search->accepts(window)))
    {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

} // namespace

std::string DescribeProcessWindows(DWORD processId)
{
    Description description = {processId, std::string()};
    ::EnumWindows(DescribeProcessWindow, reinterpret_cast<LPARAM>(&description));
    return description.text;
}

HWND FindProcessWindow(DWORD processId, const char* className, const std::function<bool(HWND)>& accepts)
{
    WindowSearch search = {processId, className, accepts, nullptr};
    ::EnumWindows(FindWindowOfSearch, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
