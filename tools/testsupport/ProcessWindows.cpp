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

} // namespace

std::string DescribeProcessWindows(DWORD processId)
{
    Description description = {processId, std::string()};
    ::EnumWindows(DescribeProcessWindow, reinterpret_cast<LPARAM>(&description));
    return description.text;
}
