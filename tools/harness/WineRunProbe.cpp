// What the session lifecycle test runs through tools/wine/wine-run, one way of ending a test
// program each:
//   crash        writes to an address nothing is mapped at
//   exit <code>  ends the process with that exit code (decimal or 0x hexadecimal)
//   child        starts a copy of itself that waits for ever ("wait") and ends at once
//   early-exit   a GoogleTest run whose test ends the program before the run finishes
//   gtest        a GoogleTest run that passes
//   gtest-held <ready>
//                a GoogleTest run that passes, then makes the file <ready> and waits for ever before
//                its main returns: a kill then ends a program that had not ended
//   gtest-returned <ready>
//                the same, but with main's record that it returns 0 written first (ExitRecord.h),
//                as a program stands whose exit Wine's server kills
//   window       shows a window, hides it and ends: it needs the session's desktop, and a desktop
//                whose X window is gone fails it with an X error
//   window-hold <ready> <release>
//                shows a window, makes the file <ready>, and ends once the file <release> exists
#include "ExitRecord.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

bool g_exitEarly = false;

// Handles what is queued for the program's windows, for about the given time.
void Pump(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < milliseconds)
    {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Shows a window, runs until `until` says so (at most a minute), then hides and destroys it.
template <typename Until>
int ShowWindowUntil(Until until)
{
    const HWND window = CreateWindowExA(0, "STATIC", "wine-run probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                        120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr)
        return 2;
    UpdateWindow(window);
    Pump(200);
    for (int waited = 0; !until() && waited < 600; ++waited)
        Pump(100);
    ShowWindow(window, SW_HIDE);
    Pump(100);
    DestroyWindow(window);
    return 0;
}

bool Exists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

TEST(WineRunProbe, Runs)
{
    if (g_exitEarly)
        ExitProcess(0);
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "crash") == 0)
    {
        // The first page is never mapped.
        volatile LONG_PTR address = 16;
        *reinterpret_cast<volatile int*>(address) = 1;
        return 0;
    }
    if (std::strcmp(mode, "exit") == 0 && argc > 2)
    {
        ExitProcess(static_cast<UINT>(std::strtoul(argv[2], nullptr, 0)));
    }
    if (std::strcmp(mode, "wait") == 0)
    {
        Sleep(INFINITE);
        return 0;
    }
    if (std::strcmp(mode, "child") == 0)
    {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        char command[MAX_PATH + 16];
        wsprintfA(command, "\"%s\" wait", path);
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return 2;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return 0;
    }
    if (std::strcmp(mode, "window") == 0)
        return ShowWindowUntil([] { return true; });
    if (std::strcmp(mode, "window-hold") == 0 && argc > 3)
    {
        const char* ready = argv[2];
        const char* release = argv[3];
        bool made = false;
        return ShowWindowUntil([&] {
            if (!made)
            {
                const HANDLE file = CreateFileA(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
                made = file != INVALID_HANDLE_VALUE;
                if (made)
                    CloseHandle(file);
            }
            return made && Exists(release);
        });
    }
    g_exitEarly = std::strcmp(mode, "early-exit") == 0;
    const bool held = std::strcmp(mode, "gtest-held") == 0 && argc > 2;
    const bool returned = std::strcmp(mode, "gtest-returned") == 0 && argc > 2;
    int gtestArgc = 1;
    testing::InitGoogleTest(&gtestArgc, argv);
    const int status = RUN_ALL_TESTS();
    if (held || returned)
    {
        if (returned)
            RecordExit(status);
        const HANDLE file = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        Sleep(INFINITE);
    }
    return RecordExit(status);
}
