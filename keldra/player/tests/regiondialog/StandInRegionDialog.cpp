// A stand-in for the system's storage property library, built beside the player's tests: its
// region dialog records the owner and drive it is given and answers as the test scripted.
#include <windows.h>

namespace {

BOOL g_answer = FALSE;
HWND g_owner = NULL;
CHAR g_drive = 0;
LONG g_calls = 0;

} // namespace

// The region dialog: nonzero when the drive's region now matches the disc's.
extern "C" BOOL WINAPI DvdLauncher(HWND owner, CHAR driveLetter)
{
    g_owner = owner;
    g_drive = driveLetter;
    ++g_calls;
    return g_answer;
}

// The test's script: what the dialog answers from now on.
extern "C" void WINAPI StandInRegionDialogScript(BOOL answer)
{
    g_answer = answer;
}

// How often the dialog ran since the last call, and the owner and drive of the last run.
extern "C" LONG WINAPI StandInRegionDialogTakeCalls(HWND* owner, CHAR* drive)
{
    *owner = g_owner;
    *drive = g_drive;
    const LONG calls = g_calls;
    g_calls = 0;
    g_owner = NULL;
    g_drive = 0;
    return calls;
}
