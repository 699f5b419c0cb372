/*
 * Steps a replacer window through opening a video and recording a narration over it. Commands are
 * posted to the window, its dialogs are found among its thread's top-level windows, and progress
 * is judged from the text of the state and time panes. Each wait is bounded, and running out of
 * time comes back as null or false.
 */
#include "ReplacerDriving.h"

#include <cstdio>

#include "DialogDriver.h"
#include "KeldraReplacerResources.h"
#include "PlayerPanes.h"
#include "WaitUntil.h"

namespace {

const int kFileNameBox = 1148;

struct ThreadDialogSearch
{
    std::string caption;
    HWND found = nullptr;
};

BOOL CALLBACK FindThreadDialog(HWND window, LPARAM context)
{
    ThreadDialogSearch* search = reinterpret_cast<ThreadDialogSearch*>(context);
    char className[16] = "";
    char caption[128] = "";
    GetClassNameA(window, className, sizeof(className));
    GetWindowTextA(window, caption, sizeof(caption));
    // #32770 is the window class of Windows dialogs. The caption must match whole, so one longer
    // than 127 characters is never found.
    if (IsWindowVisible(window) && std::string(className) == "#32770" && search->caption == caption)
    {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

double LastSeconds(const std::string& text)
{
    // The last colon stands before the seconds, so the time starts five characters earlier:
    // "00:01:02.500" has it at 5, is read from 0 and gives 62.5. With several times in the text,
    // the last counts.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon < 5)
        return -1.0;
    int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
    if (std::sscanf(text.c_str() + colon - 5, "%d:%d:%d.%d", &hours, &minutes, &seconds, &milliseconds) != 4)
        return -1.0;
    return hours * 3600.0 + minutes * 60.0 + seconds + milliseconds / 1000.0;
}

HWND WaitForReplacerDialog(HWND replacer, const std::string& caption)
{
    const DWORD thread = GetWindowThreadProcessId(replacer, nullptr);
    ThreadDialogSearch search;
    search.caption = caption;
    WaitUntil(
        [&] {
            EnumThreadWindows(thread, FindThreadDialog, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        kReplacerWaitMs);
    return search.found;
}

void PostReplacerCommand(HWND replacer, UINT id)
{
    // Posted, not sent: a command that opens a modal dialog would hold a sending caller until that
    // dialog closed.
    PostMessageA(replacer, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

bool OpenThroughDialog(HWND replacer, const std::string& path)
{
    PostReplacerCommand(replacer, ID_MMAUDIOREPLACER_OPEN);
    HWND dialog = WaitForReplacerDialog(replacer, "Open");
    if (!dialog)
        return false;
    DriverWindow window(dialog);
    HWND name = window.ItemOfClass(kFileNameBox, "Edit");
    if (!name)
        return false;
    SetWindowTextA(name, path.c_str());
    window.PostClick(IDOK);
    return WaitUntil([&] { return PaneText(replacer, 0) == "Playing"; }, kReplacerWaitMs);
}

bool NarrateAndMerge(HWND replacer, double seconds)
{
    // While a narration runs the time pane shows only the recorded time, 22 blanks first.
    const std::string blanks(22, ' ');
    PostReplacerCommand(replacer, ID_MMAUDIOREPLACER_RECORD);
    if (!WaitUntil(
            [&] {
                const std::string time = PaneText(replacer, 1);
                return time.rfind(blanks, 0) == 0 && LastSeconds(time) >= seconds;
            },
            kReplacerWaitMs))
        return false;
    PostReplacerCommand(replacer, ID_MMAUDIOREPLACER_STOP);
    // The state alone is not enough; the time pane must also have dropped the recorded-time
    // layout.
    return WaitUntil([&] { return PaneText(replacer, 0) == "Playing" && PaneText(replacer, 1).rfind(blanks, 0) != 0; },
                     kReplacerMergeWaitMs);
}
