// Another process that holds one global hot key, for the tests of a key taken by someone else:
//   keldra_hotkey_holder <virtual key> <MOD_ flags> <ready event> <release event>
// Registers the key, signals the ready event, and keeps the key until the release event is
// signalled (or a minute has passed, so that a failed test leaves nothing behind).
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        return 2;
    }
    const UINT virtualKey = static_cast<UINT>(std::strtoul(argv[1], nullptr, 0));
    const UINT modifiers = static_cast<UINT>(std::strtoul(argv[2], nullptr, 0));
    HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
    HANDLE release = ::OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
    if (ready == nullptr || release == nullptr)
    {
        return 3;
    }
    if (!::RegisterHotKey(nullptr, 1, modifiers, virtualKey))
    {
        return 4;
    }
    ::SetEvent(ready);
    const DWORD waited = ::WaitForSingleObject(release, 60000);
    ::UnregisterHotKey(nullptr, 1);
    ::CloseHandle(release);
    ::CloseHandle(ready);
    return waited == WAIT_OBJECT_0 ? 0 : 5;
}
