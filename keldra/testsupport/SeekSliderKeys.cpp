#include "SeekSliderKeys.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PatternClip.h"
#include "PlayerPanes.h"
#include "ReplacerDriving.h"

namespace {

const int kFrames = 7;
// A frame of 10904287 units of 100 ns: the clip's length (76330009 units) times most of the
// slider's positions falls between two units.
const double kFrameSeconds = 1.09042875;

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f s", seconds);
    return text;
}

} // namespace

bool WriteSeekKeysClip(const std::wstring& path, bool withSound)
{
    return WritePatternClip(path, PatternCoding::Rgb24, kSeekKeysClipSize, kFrames, kFrameSeconds, true, withSound);
}

std::string PressSeekSliderKeys(RealKeyPress& keys, HWND dialog, HWND slider, HWND pictureWindow, DWORD waitMs)
{
    const struct
    {
        const char* name;
        WORD key;
        // -1 back, +1 on; a page or a line.
        int way;
        bool page;
    } rows[] = {
        {"Right", VK_RIGHT, +1, false},   {"Right", VK_RIGHT, +1, false},  {"Page Down", VK_NEXT, +1, true},
        {"Page Down", VK_NEXT, +1, true}, {"Left", VK_LEFT, -1, false},    {"Page Up", VK_PRIOR, -1, true},
        {"Left", VK_LEFT, -1, false},     {"Page Up", VK_PRIOR, -1, true},
    };
    const double duration = LastSeconds(PaneText(dialog, 1));
    const LRESULT last = SendMessageA(slider, TBM_GETRANGEMAX, 0, 0);
    std::string failures;
    for (const auto& row : rows)
    {
        const LRESULT from = SendMessageA(slider, TBM_GETPOS, 0, 0);
        const LRESULT step = SendMessageA(slider, row.page ? TBM_GETPAGESIZE : TBM_GETLINESIZE, 0, 0);
        const LRESULT expected = std::min(last, std::max<LRESULT>(0, from + row.way * step));
        const std::string what = std::string(row.name) + " from " + std::to_string(from) + ": ";
        const std::string pressed = keys.Press(dialog, slider, row.key, waitMs);
        if (!pressed.empty())
            return failures + what + pressed;
        const LRESULT thumb = SendMessageA(slider, TBM_GETPOS, 0, 0);
        if (thumb != expected)
            failures +=
                what + "the thumb went to " + std::to_string(thumb) + ", not " + std::to_string(expected) + "\n";
        // The time pane shows whole milliseconds.
        const std::string pane = PaneText(dialog, 1);
        const double at = expected * duration / last;
        const double shown = LastSeconds(pane.substr(0, pane.find('/')));
        if (std::fabs(shown - at) > 0.0015)
            failures += what + "the time pane reads \"" + pane + "\", not " + Seconds(at) + "\n";
        if (!row.page)
            continue;
        const int frame = static_cast<int>(at / kFrameSeconds);
        const auto colours = [frame](LONG x, LONG y) {
            return AlternatingPatternColour(frame, kFrames, kSeekKeysClipSize, x, y);
        };
        const std::string mismatch = AwaitedClientPictureMismatch(pictureWindow, kSeekKeysClipSize, colours, waitMs);
        if (!mismatch.empty())
            failures += what + "the picture is not frame " + std::to_string(frame + 1) + "'s: " + mismatch + "\n";
    }
    return failures;
}
