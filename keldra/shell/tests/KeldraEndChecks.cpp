#include "KeldraEndChecks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "TestAviParser.h"
#include "WaitUntil.h"

::testing::AssertionResult AviIsFinished(const std::string& path)
{
    ParsedAvi avi;
    if (!ParseAviFile(std::wstring(path.begin(), path.end()), avi))
        return ::testing::AssertionFailure() << path << " cannot be read as an AVI file";
    std::string faults;
    for (const std::string& fault : avi.faults)
        faults += fault + "; ";
    if (!faults.empty())
        return ::testing::AssertionFailure() << "faults: " << faults;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return ::testing::AssertionFailure() << path << " has no size";
    const uint64_t fileSize = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    uint64_t listed = 0;
    for (uint64_t size : avi.riffSizes)
        listed += size + 8;
    if (avi.riffSizes.empty() || listed != fileSize)
        return ::testing::AssertionFailure()
               << "the RIFF lists hold " << listed << " of the file's " << fileSize << " bytes";
    if (avi.legacy.empty())
        return ::testing::AssertionFailure() << "no idx1 entries";
    const auto video = std::find_if(avi.streams.begin(), avi.streams.end(),
                                    [](const ParsedStream& stream) { return stream.type == Fourcc("vids"); });
    if (video == avi.streams.end())
        return ::testing::AssertionFailure() << "no video stream";
    if (video->walked.empty() || video->walked.size() != video->length ||
        video->walked.size() != video->indexed.size() || video->walked.size() != avi.odmlTotalFrames)
        return ::testing::AssertionFailure()
               << video->walked.size() << " frames in the file, " << video->length << " in the stream header, "
               << video->indexed.size() << " indexed, " << avi.odmlTotalFrames << " in the OpenDML header";
    return ::testing::AssertionSuccess();
}

namespace {

BOOL CALLBACK CollectButton(HWND child, LPARAM parameter)
{
    char name[16] = "";
    ::GetClassNameA(child, name, sizeof name);
    if (::lstrcmpiA(name, "Button") == 0 && ::IsWindowVisible(child))
        reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
    return TRUE;
}

} // namespace

namespace {

::testing::AssertionResult IsInViewWithTheKeyboard(HWND box)
{
    if (!box || !::IsWindowVisible(box) || ::IsIconic(box))
        return ::testing::AssertionFailure() << "not shown";
    RECT place = {};
    ::GetWindowRect(box, &place);
    const RECT screen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (place.left < screen.left || place.top < screen.top || place.right > screen.right ||
        place.bottom > screen.bottom || place.right <= place.left || place.bottom <= place.top)
        return ::testing::AssertionFailure() << "at (" << place.left << ", " << place.top << ", " << place.right << ", "
                                             << place.bottom << "), off the screen";
    std::vector<HWND> buttons;
    ::EnumChildWindows(box, CollectButton, reinterpret_cast<LPARAM>(&buttons));
    if (buttons.empty())
        return ::testing::AssertionFailure() << "no buttons";
    for (HWND button : buttons)
    {
        RECT rect = {};
        ::GetWindowRect(button, &rect);
        const POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        HWND top = ::WindowFromPoint(centre);
        if (top != button && ::GetAncestor(top, GA_ROOT) != box)
            return ::testing::AssertionFailure() << "button " << ::GetDlgCtrlID(button) << " is covered";
    }
    if (::GetForegroundWindow() != box)
        return ::testing::AssertionFailure() << "not the foreground window";
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(box, nullptr), &thread) || thread.hwndFocus == nullptr ||
        std::find(buttons.begin(), buttons.end(), thread.hwndFocus) == buttons.end())
        return ::testing::AssertionFailure() << "the keyboard's focus is on none of its buttons";
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult ComesInViewWithTheKeyboard(HWND box, DWORD timeoutMs)
{
    ::testing::AssertionResult last = ::testing::AssertionFailure();
    WaitUntil([&] { return static_cast<bool>(last = IsInViewWithTheKeyboard(box)); }, timeoutMs);
    return last;
}
