#include "StatusPaneText.h"

#include <commctrl.h>

#include <vector>

#include "ProcessWindows.h"

namespace {

const size_t kLongestPaneText = 0xFFFF;

} // namespace

std::string StatusPaneText(HWND bar, int pane)
{
    DWORD owner = 0;
    ::GetWindowThreadProcessId(bar, &owner);
    if (owner != 0 && owner != ::GetCurrentProcessId())
    {
        std::string remote;
        const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, owner);
        if (!process)
            return remote;
        RemoteStatusPaneText(process, bar, pane, remote);
        ::CloseHandle(process);
        return remote;
    }
    std::vector<char> text(kLongestPaneText + 1, '\0');
    ::SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.data()));
    text.back() = '\0';
    return text.data();
}

bool RemoteStatusPaneText(HANDLE process, HWND bar, int pane, std::string& text)
{
    std::vector<char> local(kLongestPaneText + 1, '\0');
    // Newly committed pages come zeroed: a bar that copies nothing leaves an empty text.
    const RemoteBlock block(process, local.size());
    if (!block.Valid())
        return false;
    ::SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(pane), block.Address());
    if (!block.Read(local.data(), local.size()))
        return false;
    local.back() = '\0';
    text = local.data();
    return true;
}
