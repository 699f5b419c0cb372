// What the session lifecycle test runs through tools/wine/wine-run, one way of ending a test
// program each:
//   crash        writes to an address nothing is mapped at
//   child        starts a copy of itself that waits for ever ("wait") and ends at once
//   early-exit   a GoogleTest run whose test ends the program before the run finishes
//   gtest        a GoogleTest run that passes
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

bool g_exitEarly = false;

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
    g_exitEarly = std::strcmp(mode, "early-exit") == 0;
    int gtestArgc = 1;
    testing::InitGoogleTest(&gtestArgc, argv);
    return RUN_ALL_TESTS();
}
