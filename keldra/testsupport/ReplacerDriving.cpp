#include "ReplacerDriving.h"

#include <commctrl.h>

#include <cstdio>

#include "CMMAudioReplacerDlg.h"
#include "DialogDriver.h"
#include "KeldraReplacerResources.h"
#include "NarrationClips.h"
#include "PlayerPanes.h"
#include "WaitUntil.h"

namespace {

const int kFileNameBox = 1148;
const int kBoxTextId = 0xFFFF;

struct ThreadDialogSearch
{
    std::string caption;
    // The replacer itself is captioned "Replace Audio" until an opened file's name joins it.
    HWND replacer = nullptr;
    HWND found = nullptr;
};

BOOL CALLBACK FindThreadDialog(HWND window, LPARAM context)
{
    ThreadDialogSearch* search = reinterpret_cast<ThreadDialogSearch*>(context);
    char className[16] = "";
    char caption[128] = "";
    GetClassNameA(window, className, sizeof(className));
    GetWindowTextA(window, caption, sizeof(caption));
    if (window != search->replacer && IsWindowVisible(window) && std::string(className) == "#32770" &&
        search->caption == caption)
    {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::string Caption(HWND window)
{
    char text[MAX_PATH] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

} // namespace

double LastSeconds(const std::string& text)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon < 5)
        return -1.0;
    int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
    if (std::sscanf(text.c_str() + colon - 5, "%d:%d:%d.%d", &hours, &minutes, &seconds, &milliseconds) != 4)
        return -1.0;
    return hours * 3600.0 + minutes * 60.0 + seconds + milliseconds / 1000.0;
}

double RecordedSeconds(HWND replacer)
{
    const std::string time = PaneText(replacer, 1);
    return time.rfind(std::string(22, ' '), 0) == 0 ? LastSeconds(time) : -1.0;
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

HWND WaitForDialog(HWND replacer, const std::string& caption)
{
    const DWORD thread = GetWindowThreadProcessId(replacer, nullptr);
    ThreadDialogSearch search;
    search.caption = caption;
    search.replacer = replacer;
    WaitUntil(
        [&] {
            EnumThreadWindows(thread, FindThreadDialog, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        kReplacerWaitMs);
    return search.found;
}

void Command(HWND replacer, UINT id)
{
    PostMessageA(replacer, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

bool AnswerFileDialog(HWND replacer, const std::string& caption, const std::string& path)
{
    HWND dialog = WaitForDialog(replacer, caption);
    if (!dialog)
        return false;
    DriverWindow window(dialog);
    HWND name = window.ItemOfClass(kFileNameBox, "Edit");
    if (!name)
        return false;
    SetWindowTextA(name, path.c_str());
    window.PostClick(IDOK);
    return WaitUntil([&] { return !IsWindow(dialog); }, kReplacerWaitMs);
}

std::string OpenedCaption(const std::string& path)
{
    return "Replace Audio - " + path.substr(path.rfind('\\') + 1);
}

bool WaitOpened(HWND replacer, const std::string& path)
{
    const std::string caption = OpenedCaption(path);
    if (WaitUntil([&] { return Caption(replacer) == caption; }, kOpenWaitMs))
        return true;
    ADD_FAILURE() << "the open of " << path << " did not finish: the caption reads \"" << Caption(replacer)
                  << "\", the state \"" << PaneText(replacer, 0) << "\"";
    return false;
}

bool OpenThroughDialog(HWND replacer, const std::string& path)
{
    Command(replacer, ID_MMAUDIOREPLACER_OPEN);
    return AnswerFileDialog(replacer, "Open", path) && WaitOpened(replacer, path);
}

bool OpenAndPlay(HWND replacer, const std::string& path)
{
    if (!OpenThroughDialog(replacer, path))
        return false;
    if (WaitUntil([&] { return PaneText(replacer, 0) == "Playing"; }, kReplacerWaitMs))
        return true;
    ADD_FAILURE() << path << " opened but does not play: the state reads \"" << PaneText(replacer, 0) << "\"";
    return false;
}

bool NarrateAndMerge(HWND replacer)
{
    // The merge closes the video; the merged file's open names it again last of all.
    const std::string opened = Caption(replacer);
    Command(replacer, ID_MMAUDIOREPLACER_RECORD);
    if (!WaitUntil([&] { return RecordedSeconds(replacer) >= kNarrationSeconds; }, kReplacerWaitMs))
        return false;
    Command(replacer, ID_MMAUDIOREPLACER_STOP);
    return WaitUntil(
        [&] {
            return PaneText(replacer, 0) == "Playing" && RecordedSeconds(replacer) < 0 && Caption(replacer) == opened;
        },
        kMergeWaitMs);
}

bool AnswerBox(HWND replacer, int button)
{
    HWND box = WaitForDialog(replacer, "Replace Audio");
    if (!box)
        return false;
    DriverWindow(box).PostClick(button);
    return WaitUntil([&] { return !IsWindow(box); }, kReplacerWaitMs);
}

std::string BoxText(HWND replacer, const std::string& caption)
{
    HWND box = WaitForDialog(replacer, caption);
    if (!box)
        return std::string();
    DriverWindow window(box);
    const std::string text = window.Text(kBoxTextId);
    window.PostClick(IDOK);
    WaitUntil([&] { return !IsWindow(box); }, kReplacerWaitMs);
    return text;
}

bool ToolBarEnabled(HWND replacer, UINT command)
{
    const HWND toolBar = GetDlgItem(replacer, IDR_MMAUDIOREPLACER_TOOLBAR);
    return toolBar && SendMessageA(toolBar, TB_ISBUTTONENABLED, command, 0) != 0;
}

const std::wstring& ReplacerDialogFixture::Clip()
{
    static const TempPath clip(L"replacer-dialog-clip.avi");
    static const bool written = [] {
        KnownRecording recording;
        recording.frames = kReplacerClipFrames;
        return WriteKnownRecording(clip.Path(), recording);
    }();
    EXPECT_TRUE(written) << "the recording was not written";
    return clip.Path();
}

void ReplacerDialogFixture::SetUp()
{
    ASSERT_TRUE(CopyFileW(Clip().c_str(), m_video.Path().c_str(), FALSE));
    m_audioTemp = m_folder.File("KMMAudioTmp.wav");
    m_mergeTemp = m_folder.File("KMMMergeTmp.avi");
}

bool ReplacerDialogFixture::RunNarrated(double hz, const std::string& tempFolder, const DialogDriver::Script& steps,
                                        bool* saved)
{
    const PlayingTone tone(hz);
    const bool playing = tone.Playing();
    EXPECT_TRUE(playing) << "no tone plays into the null sink";
    if (!playing)
        return false;
    CMMAudioReplacerDlg replacer(nullptr, nullptr);
    replacer.SetTempFolder(tempFolder.c_str());
    if (!SelectNarrationDevice(replacer.GetCaptureControl()))
        return false;
    DialogDriver driver;
    driver.Expect(steps);
    driver.Start();
    EXPECT_EQ(IDCANCEL, replacer.DoModal());
    EXPECT_EQ("", driver.Finish());
    if (saved)
        *saved = replacer.IsSaved() != FALSE;
    return true;
}
