// The audio replacer dialog on the toolkit's real objects: a recording of known streams opened
// through File > Open, a narration of a tone played into the null sink recorded over it,
// merged by Stop, saved over the recording, and the temporary files gone after Exit; Stop during
// plain playback merges nothing; the save question; the Settings pages that shape the next
// narration; a video played to its end keeps its last picture, and an ended or paused one shows it
// again after a minimise and restore; the position slider's keys move it the way each says. Each
// dialog is driven from the driver's thread through posted commands, as the menu would send them,
// or real keys.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "CMMAudioReplacerDlg.h"
#include "DialogDriver.h"
#include "KeldraReplacerResources.h"
#include "NarrationClips.h"
#include "PatternClip.h"
#include "PlayerPanes.h"
#include "RealKeyPress.h"
#include "ReplacerDriving.h"
#include "SeekSliderKeys.h"
#include "WaitUntil.h"
#include "WindowManagerRequest.h"
#include "WindowPaints.h"
#include "WindowPixels.h"

namespace {

const double kToneHz = 440.0;
// What a moved control gets to show itself on the screen.
const DWORD kSettleWaitMs = 5000;
const uint32_t kVids = 0x73646976;
const uint32_t kAuds = 0x73647561;

const uint16_t kPcmTag = 1;
const uint16_t kKqelTag = 0x514B;
// The sound device page's format list.
const int kSoundFormatCombo = 1010;
// The speech encoder's page: its bit rate slider, in hundreds of bits per second.
const int kBitRateSlider = 1010;
const int kChosenBitRateHundreds = 100;
const char kEncoderOptionsKey[] = "SOFTWARE\\Kova Technologies, Inc.\\DShow\\Codecs\\ULVADEX";
// The pattern clip whose held picture the end and minimise cases check: coded as the program
// records, of pictures a quarter second each that play longer than two waits, so a case acts on it
// while it still plays however slow the machine is.
const SIZE kHeldClipSize = {320, 240};
const double kHeldClipPictureSeconds = 0.25;
const int kHeldClipFrames = static_cast<int>(2 * kReplacerWaitMs / 1000 / kHeldClipPictureSeconds);

// The speech encoder keeps its settings in the prefix every test program shares: the value a
// case's encoder leaves there is put back as it was when the holder goes.
// In the toolkit's property frame that the Settings button opens, the change made and confirmed
// with OK; false when the frame or the change's control did not come.
bool ChangeOnPage(HWND replacer, DriverWindow& settings, int button, int control,
                  const std::function<void(HWND)>& change)
{
    WaitUntil([&] { return settings.Enabled(button); }, kReplacerWaitMs);
    settings.PostClick(button);
    const HWND frame = WaitForDialog(replacer, "Properties");
    if (!frame)
        return false;
    DriverWindow properties(frame);
    const bool shown = WaitUntil([&] { return properties.Exists(control); }, kReplacerWaitMs);
    if (shown)
        change(properties.Item(control));
    properties.PostClick(IDOK);
    WaitUntil([&] { return !IsWindow(frame); }, kReplacerWaitMs);
    return shown;
}

// A format block's 32-bit field at the offset.
uint32_t Le32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

class KeptEncoderOptions
{
public:
    KeptEncoderOptions()
    {
        DWORD size = 0;
        m_had = RegGetValueA(HKEY_LOCAL_MACHINE, kEncoderOptionsKey, "Options", RRF_RT_REG_BINARY, nullptr, nullptr,
                             &size) == ERROR_SUCCESS;
        m_bytes.resize(size);
        if (m_had && size > 0)
            RegGetValueA(HKEY_LOCAL_MACHINE, kEncoderOptionsKey, "Options", RRF_RT_REG_BINARY, nullptr, m_bytes.data(),
                         &size);
    }
    ~KeptEncoderOptions()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEncoderOptionsKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        if (m_had)
            RegSetValueExA(key, "Options", 0, REG_BINARY, m_bytes.data(), static_cast<DWORD>(m_bytes.size()));
        else
            RegDeleteValueA(key, "Options");
        RegCloseKey(key);
    }
    KeptEncoderOptions(const KeptEncoderOptions&) = delete;
    KeptEncoderOptions& operator=(const KeptEncoderOptions&) = delete;

private:
    bool m_had = false;
    std::vector<BYTE> m_bytes;
};

using ReplacerDialogTest = ReplacerDialogFixture;

// Replace Audio with its temporary files in `tempFolder` and the script run on its window, which
// ends it as its Exit or its close box does: `what` names the case in the dialog's own checks.
void RunReplacer(const std::string& tempFolder, const std::string& what, const DialogDriver::Script& script)
{
    CMMAudioReplacerDlg replacer(nullptr, nullptr);
    replacer.SetTempFolder(tempFolder.c_str());
    DialogDriver driver;
    driver.Expect(script);
    driver.Start();
    EXPECT_EQ(IDCANCEL, replacer.DoModal()) << what;
    EXPECT_EQ("", driver.Finish()) << what;
}

// Replace Audio on `video`, opened through its Open dialog and playing with Repeat on (which keeps
// it playing through the checks); `whilePlaying` runs against its window and ends by closing it.
// Says whether the video opened.
bool PlayRepeating(const std::string& tempFolder, const std::string& video,
                   const std::function<void(DriverWindow&)>& whilePlaying)
{
    bool opened = false;
    RunReplacer(tempFolder, "", [&](DriverWindow& w) {
        opened = OpenAndPlay(w.Handle(), video);
        Command(w.Handle(), ID_MMAUDIOREPLACER_REPEAT);
        whilePlaying(w);
    });
    return opened;
}

// The playing video of `seconds` sent to its last second, as the position slider sends the end of a
// drag, and played on to its end: "" once the state pane reads "Stopped", else what it reads.
std::string PlayToItsEnd(DriverWindow& w, double seconds)
{
    const HWND h = w.Handle();
    const HWND slider = w.Item(IDC_MMAUDIOREPLACER_SEEK);
    const LRESULT end = SendMessageA(slider, TBM_GETRANGEMAX, 0, 0);
    PostMessageA(slider, TBM_SETPOS, TRUE, end - static_cast<LRESULT>(end / seconds));
    PostMessageA(h, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(slider));
    return WaitUntil([&] { return PaneText(h, 0) == "Stopped"; }, kReplacerWaitMs) ? "" : PaneText(h, 0);
}

// "" once the replacer's video window shows the whole pattern picture of `size` in its place, else
// what it shows.
std::string ShownPatternMismatch(DriverWindow& w, SIZE size)
{
    const HWND picture = GetDlgItem(w.Item(IDC_MMAUDIOREPLACER_VIDEO_AREA), IDC_MMAUDIOREPLACER_VIDEO_WINDOW);
    std::string mismatch;
    WaitUntil(
        [&] {
            mismatch = ClientPatternMismatch(picture, size);
            return mismatch.empty();
        },
        kReplacerWaitMs);
    return mismatch;
}

// The settings dialog's choice of the combo box's first entry that holds the text, as the user
// makes it; false when no entry does.
bool ChooseEntryWith(DriverWindow& settings, int combo, const std::string& part)
{
    const HWND box = settings.Item(combo);
    const int count = static_cast<int>(SendMessageA(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[256] = "";
        SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        if (std::string(text).find(part) != std::string::npos)
        {
            SendMessageA(box, CB_SETCURSEL, i, 0);
            PostMessageA(settings.Handle(), WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(box));
            return true;
        }
    }
    return false;
}

TEST_F(ReplacerDialogTest, ANarrationReplacesTheRecordingsSoundAndExitDeletesTheTemporaries)
{
    const std::string video = Narrow(m_video.Path());
    std::string recordingState, pausedState, afterMerge, mergedCaption, savedCaption;
    double recorded = -1.0;
    bool opened = false, merged = false, tempsDuringRun = false;
    const bool ran = RunNarrated(kToneHz, m_folder.Path(), [&](DriverWindow& w) {
        const HWND h = w.Handle();
        opened = OpenAndPlay(h, video);
        if (!opened)
            return w.Close();
        Command(h, ID_MMAUDIOREPLACER_RECORD);
        WaitUntil([&] { return PaneText(h, 0) == "Recording"; }, kReplacerWaitMs);
        recordingState = PaneText(h, 0);
        // The sink's monitor starts late: the narration runs until its recorded time passes
        // the bound (the pane shows the video's position and duration until the capture
        // control's first progress notice).
        WaitUntil([&] { return RecordedSeconds(h) >= kNarrationSeconds; }, kReplacerWaitMs);
        recorded = RecordedSeconds(h);
        Command(h, ID_MMAUDIOREPLACER_PAUSE);
        WaitUntil([&] { return PaneText(h, 0) == "Paused"; }, kReplacerWaitMs);
        pausedState = PaneText(h, 0);
        // Stop while paused still merges; the merged file then plays (its open names the video in
        // the caption last of all).
        Command(h, ID_MMAUDIOREPLACER_STOP);
        merged =
            WaitUntil([&] { return PaneText(h, 0) == "Playing" && w.Caption() == OpenedCaption(video); }, kMergeWaitMs);
        afterMerge = PaneText(h, 0);
        mergedCaption = w.Caption();
        tempsDuringRun = FileExists(m_audioTemp) && FileExists(m_mergeTemp);
        if (!merged)
            return w.Close();
        // Save closes the merge and opens the saved video, whose caption comes last.
        Command(h, ID_MMAUDIOREPLACER_SAVE);
        WaitUntil([&] { return PaneText(h, 0) == "Stopped" && w.Caption() == OpenedCaption(video); }, kOpenWaitMs);
        savedCaption = w.Caption();
        Command(h, ID_MMAUDIOREPLACER_EXIT);
    });
    ASSERT_TRUE(ran);
    ASSERT_TRUE(opened);
    EXPECT_EQ("Recording", recordingState);
    EXPECT_GE(recorded, kNarrationSeconds);
    EXPECT_EQ("Paused", pausedState);
    EXPECT_TRUE(merged) << "the merged file did not play: " << afterMerge;
    EXPECT_EQ("Replace Audio - " + video.substr(video.rfind('\\') + 1), mergedCaption);
    EXPECT_TRUE(tempsDuringRun);
    EXPECT_EQ(mergedCaption, savedCaption);
    // Exit deleted both temporary files.
    EXPECT_FALSE(FileExists(m_audioTemp));
    EXPECT_FALSE(FileExists(m_mergeTemp));

    // The saved video: the recording's picture and the narration's tone in place of its sound.
    const std::vector<ClipStream> source = ReadClipStreams(Clip());
    const std::vector<ClipStream> result = ReadClipStreams(m_video.Path());
    ASSERT_EQ(2u, source.size());
    ASSERT_EQ(2u, result.size());
    EXPECT_EQ(kVids, result[0].type);
    EXPECT_TRUE(result[0].chunks == source[0].chunks) << "the picture frames differ from the recording's";
    EXPECT_EQ(kAuds, result[1].type);
    EXPECT_NE(source[1].format, result[1].format) << "the recording's own sound was kept";
    std::vector<uint8_t> sound;
    for (const std::vector<uint8_t>& chunk : result[1].chunks)
        sound.insert(sound.end(), chunk.begin(), chunk.end());
    ASSERT_GE(result[1].format.size(), 16u);
    const uint32_t bytesPerSecond = Le32At(result[1].format, 8);
    ASSERT_GT(bytesPerSecond, 0u);
    EXPECT_GE(static_cast<double>(sound.size()) / bytesPerSecond, kNarrationSeconds - 0.1);
    EXPECT_NEAR(kToneHz, ToneFrequency(result[1].format, sound), kToneHz * 0.05);
}

TEST_F(ReplacerDialogTest, StopDuringPlainPlaybackMergesNothing)
{
    const std::string video = Narrow(m_video.Path());
    const std::vector<uint8_t> before = FileBytes(m_video.Path());
    bool opened = false;
    std::string stopped;
    {
        CMMAudioReplacerDlg replacer(nullptr, nullptr);
        replacer.SetTempFolder(m_folder.Path().c_str());
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            const HWND h = w.Handle();
            opened = OpenAndPlay(h, video);
            Command(h, ID_MMAUDIOREPLACER_STOP);
            WaitUntil([&] { return PaneText(h, 0) == "Stopped"; }, kReplacerWaitMs);
            stopped = PaneText(h, 0);
            // Nothing unsaved: Exit asks nothing.
            Command(h, ID_MMAUDIOREPLACER_EXIT);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, replacer.DoModal());
        EXPECT_EQ("", driver.Finish());
        EXPECT_TRUE(replacer.IsSaved());
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ("Stopped", stopped);
    EXPECT_FALSE(FileExists(m_mergeTemp));
    EXPECT_TRUE(before == FileBytes(m_video.Path()));
}

TEST_F(ReplacerDialogTest, WhilePlayingAWindowGrownForTheZoomShowsEveryControlItMoved)
{
    bool grown = false;
    std::vector<std::string> unpainted;
    const bool opened = PlayRepeating(m_folder.Path(), Narrow(m_video.Path()), [&](DriverWindow& w) {
        const HWND h = w.Handle();
        RECT before = {};
        GetWindowRect(h, &before);
        // 400% does not fit: the window grows while the video plays, and the layout moves the
        // tool bar, mute and the zoom row down. (The volume slider draws itself otherwise when
        // asked to print itself, so the screen cannot be compared with that.)
        HWND combo = w.Item(IDC_MMAUDIOREPLACER_ZOOM);
        SendMessageA(combo, CB_SETCURSEL, 6, 0);
        PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_MMAUDIOREPLACER_ZOOM, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        grown = WaitUntil(
            [&] {
                RECT now = {};
                GetWindowRect(h, &now);
                return now.bottom - now.top > before.bottom - before.top;
            },
            kReplacerWaitMs);
        const struct
        {
            int id;
            const char* name;
        } moved[] = {{IDR_MMAUDIOREPLACER_TOOLBAR, "tool bar"},
                     {IDC_MMAUDIOREPLACER_MUTE, "mute"},
                     {IDC_MMAUDIOREPLACER_ZOOM_LABEL, "zoom label"},
                     {IDC_MMAUDIOREPLACER_ZOOM, "zoom list"}};
        for (const auto& m : moved)
        {
            const HWND control = w.Item(m.id);
            if (!WaitUntil([&] { return PixelsOffScreen(control) == 0; }, kSettleWaitMs))
                unpainted.push_back(m.name);
        }
        Command(h, ID_MMAUDIOREPLACER_STOP);
        WaitUntil([&] { return PaneText(h, 0) == "Stopped"; }, kReplacerWaitMs);
        Command(h, ID_MMAUDIOREPLACER_EXIT);
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(grown) << "the window did not grow for the zoom";
    EXPECT_EQ(std::vector<std::string>{}, unpainted) << "the screen does not show these as they paint";
}

TEST_F(ReplacerDialogTest, TheSaveQuestionKeepsTheMergeOnCancelDiscardsItOnNoAndSavesItOnYes)
{
    const std::string video = Narrow(m_video.Path());
    const std::vector<uint8_t> recording = FileBytes(m_video.Path());
    const PlayingTone tone(kToneHz);
    ASSERT_TRUE(tone.Playing());
    const struct
    {
        const char* name;
        bool saves;
    } cases[] = {{"Cancel, then No", false}, {"Yes", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool merged = false, keptOnCancel = false, answered = false;
        {
            CMMAudioReplacerDlg replacer(nullptr, nullptr);
            replacer.SetTempFolder(m_folder.Path().c_str());
            ASSERT_TRUE(SelectNarrationDevice(replacer.GetCaptureControl()));
            DialogDriver driver;
            driver.Expect([&](DriverWindow& w) {
                const HWND h = w.Handle();
                merged = OpenAndPlay(h, video) && NarrateAndMerge(h);
                if (!merged)
                    return w.Close();
                if (!c.saves)
                {
                    // Cancel keeps the dialog and its merge.
                    Command(h, ID_MMAUDIOREPLACER_EXIT);
                    keptOnCancel = AnswerBox(h, IDCANCEL) && IsWindowVisible(h) && FileExists(m_mergeTemp);
                }
                Command(h, ID_MMAUDIOREPLACER_EXIT);
                answered = AnswerBox(h, c.saves ? IDYES : IDNO);
            });
            driver.Start();
            EXPECT_EQ(IDCANCEL, replacer.DoModal());
            EXPECT_EQ("", driver.Finish());
        }
        ASSERT_TRUE(merged);
        EXPECT_TRUE(answered);
        EXPECT_EQ(!c.saves, keptOnCancel);
        EXPECT_EQ(c.saves, recording != FileBytes(m_video.Path()));
        EXPECT_FALSE(FileExists(m_audioTemp));
        EXPECT_FALSE(FileExists(m_mergeTemp));
    }
}

// The sound device and the recording compressor chosen in Settings, with a change on a page of
// either confirmed with OK in the toolkit's property frame, make the next narration: the sound
// device page's format gives a PCM narration in that format; the speech encoder's page's bit rate
// gives a KQEL narration at that rate. The merged file carries the narration and plays it (the
// KQEL sound decoded by the speech decoder).
TEST_F(ReplacerDialogTest, ThePagesOpenedFromSettingsShapeTheNextNarrationThatTheMergedFileCarriesAndPlays)
{
    const KeptEncoderOptions kept;
    const struct
    {
        const char* what;
        const char* compressor;
        int properties;
        int control;
        std::function<void(HWND)> change;
        uint16_t tag;
        uint32_t samplesPerSecond;
        uint32_t bytesPerSecond;
    } cases[] = {
        {"the sound device's format", "<None>", IDC_MMAUDIOREPLACER_DEVICE_PROPERTIES, kSoundFormatCombo,
         [](HWND combo) {
             const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>("11025 Hz, 16-bit, Mono"));
             SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
             SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(kSoundFormatCombo, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(combo));
         },
         kPcmTag, 11025, 22050},
        {"the speech encoder's bit rate", "Kova Speech Encoder", IDC_MMAUDIOREPLACER_RECORDING_COMPRESSOR_PROPERTIES,
         kBitRateSlider,
         [](HWND slider) {
             // As a drag of the slider ends.
             SendMessageA(slider, TBM_SETPOS, TRUE, kChosenBitRateHundreds);
             SendMessageA(GetParent(slider), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
         },
         kKqelTag, 0, kChosenBitRateHundreds * 100 / 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        bool chose = false, changed = false, merged = false, soundPlays = false;
        {
            const PlayingTone tone(kToneHz);
            ASSERT_TRUE(tone.Playing());
            RunReplacer(m_folder.Path(), "", [&](DriverWindow& w) {
                const HWND h = w.Handle();
                Command(h, ID_MMAUDIOREPLACER_SETTINGS);
                if (HWND dialog = WaitForDialog(h, "Settings"))
                {
                    DriverWindow settings(dialog);
                    chose = ChooseEntryWith(settings, IDC_MMAUDIOREPLACER_DEVICE, "Monitor of Null") &&
                            ChooseEntryWith(settings, IDC_MMAUDIOREPLACER_RECORDING_COMPRESSOR, c.compressor);
                    changed = chose && ChangeOnPage(h, settings, c.properties, c.control, c.change);
                    // Close: each choice acted on its control at once.
                    settings.PostClick(IDCANCEL);
                    WaitUntil([&] { return !IsWindow(dialog); }, kReplacerWaitMs);
                }
                merged = changed && OpenAndPlay(h, Narrow(m_video.Path())) && NarrateAndMerge(h);
                if (!merged)
                    return w.Close();
                // The volume slider serves a file with sound only.
                soundPlays = IsWindowEnabled(GetDlgItem(h, IDC_MMAUDIOREPLACER_VOLUME)) != FALSE;
                Command(h, ID_MMAUDIOREPLACER_SAVE);
                WaitUntil([&] { return PaneText(h, 0) == "Stopped"; }, kReplacerWaitMs);
                Command(h, ID_MMAUDIOREPLACER_EXIT);
            });
        }
        ASSERT_TRUE(chose) << "the lists offer no null sink monitor or no such compressor";
        ASSERT_TRUE(changed) << "the page did not show";
        ASSERT_TRUE(merged);
        EXPECT_TRUE(soundPlays);
        const std::vector<ClipStream> result = ReadClipStreams(m_video.Path());
        ASSERT_EQ(2u, result.size());
        EXPECT_EQ(kAuds, result[1].type);
        ASSERT_GE(result[1].format.size(), 12u);
        EXPECT_EQ(c.tag, result[1].format[0] | (result[1].format[1] << 8));
        if (c.samplesPerSecond)
        {
            EXPECT_EQ(c.samplesPerSecond, Le32At(result[1].format, 4));
        }
        EXPECT_EQ(c.bytesPerSecond, Le32At(result[1].format, 8)) << "the page's change did not reach the narration";
        EXPECT_FALSE(result[1].chunks.empty());
        ASSERT_TRUE(CopyFileW(Clip().c_str(), m_video.Path().c_str(), FALSE));
    }
}

// Replace Audio lays out a picture stored top-down as the player does: the window grows both ways
// to hold 640x480, and the picture shows whole, in its shape, while it plays.
TEST_F(ReplacerDialogTest, ATopDownPictureShowsWholeInItsShape)
{
    const SIZE size = {640, 480};
    TempPath clip(L"replacer-top-down.avi");
    // Pictures of 2 s that together play as long as the fixture's recording does.
    const double kPictureSeconds = 2.0;
    ASSERT_TRUE(WritePatternClip(clip.Path(), PatternCoding::Rgb24TopDown, size,
                                 static_cast<int>(2 * kReplacerWaitMs / 1000 / kPictureSeconds), kPictureSeconds));
    RECT client = {};
    std::string mismatch = "not checked";
    const bool opened = PlayRepeating(m_folder.Path(), Narrow(clip.Path()), [&](DriverWindow& w) {
        const HWND area = w.Item(IDC_MMAUDIOREPLACER_VIDEO_AREA);
        GetClientRect(area, &client);
        const RECT picture = {(client.right - size.cx) / 2, (client.bottom - size.cy) / 2,
                              (client.right - size.cx) / 2 + size.cx, (client.bottom - size.cy) / 2 + size.cy};
        WaitUntil(
            [&] {
                mismatch = PatternMismatch(ClientPixels(area, true), client.right, picture);
                return mismatch.empty();
            },
            kReplacerWaitMs);
        w.Close();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(size.cx, client.right);
    EXPECT_EQ(size.cy, client.bottom);
    EXPECT_EQ("", mismatch);
}

// A video played to its end in Replace Audio keeps its last picture, as the player's does, once the
// play control has painted its window again (which it does while the last picture is delivered
// anew), also after full screen was entered and left.
TEST_F(ReplacerDialogTest, AnEndedVideoKeepsItsLastPicture)
{
    const SIZE size = kHeldClipSize;
    TempPath clip(L"replacer-end.avi");
    ASSERT_TRUE(WritePatternClip(clip.Path(), PatternCoding::Kscr, size, kHeldClipFrames, kHeldClipPictureSeconds));
    const std::string video = Narrow(clip.Path());
    for (const bool fullScreen : {false, true})
    {
        const std::string what = fullScreen ? "full screen entered and left" : "at the end";
        std::string ended = "not checked";
        std::string shown = "not checked";
        bool painted = false;
        const WindowPaints paints([](HWND window) {
            return GetDlgCtrlID(window) == IDC_MMAUDIOREPLACER_VIDEO_WINDOW &&
                   GetDlgCtrlID(GetParent(window)) == IDC_MMAUDIOREPLACER_VIDEO_AREA;
        });
        RunReplacer(m_folder.Path(), what, [&](DriverWindow& w) {
            const HWND h = w.Handle();
            if (OpenAndPlay(h, video))
            {
                ended = PlayToItsEnd(w, kHeldClipFrames * kHeldClipPictureSeconds);
                if (fullScreen)
                {
                    Command(h, ID_MMAUDIOREPLACER_FULL_SCREEN);
                    Command(h, ID_MMAUDIOREPLACER_FULL_SCREEN);
                }
                const int before = paints.Count();
                painted = WaitUntil([&] { return paints.Count() > before; }, kReplacerWaitMs);
                shown = ShownPatternMismatch(w, size);
            }
            Command(h, ID_MMAUDIOREPLACER_EXIT);
        });
        EXPECT_EQ("", ended) << what << ": the state";
        EXPECT_TRUE(painted) << what << ": the video window was not painted again";
        EXPECT_EQ("", shown) << what;
    }
}

// Minimised and restored, once ended or while paused, Replace Audio shows its picture again, as the
// player does: a window manager takes a minimised window's pixels and shows the window whole anew
// when it brings it back (run once more under one, where the fault shows).
TEST_F(ReplacerDialogTest, AVideoMinimisedAndRestoredShowsItsPictureAgain)
{
    const SIZE size = kHeldClipSize;
    TempPath clip(L"replacer-minimised.avi");
    ASSERT_TRUE(WritePatternClip(clip.Path(), PatternCoding::Kscr, size, kHeldClipFrames, kHeldClipPictureSeconds));
    const std::string video = Narrow(clip.Path());
    for (const bool ended : {true, false})
    {
        const std::string what = ended ? "ended" : "paused";
        const std::string state = ended ? "Stopped" : "Paused";
        std::string reached = "not checked";
        std::string before = "not checked";
        std::string restored = "not checked";
        std::string shown = "not checked";
        std::string after = "not checked";
        RunReplacer(m_folder.Path(), what, [&](DriverWindow& w) {
            const HWND h = w.Handle();
            if (OpenAndPlay(h, video))
            {
                if (ended)
                {
                    reached = PlayToItsEnd(w, kHeldClipFrames * kHeldClipPictureSeconds);
                }
                else
                {
                    Command(h, ID_MMAUDIOREPLACER_PAUSE);
                    reached = WaitUntil([&] { return PaneText(h, 0) == state; }, kReplacerWaitMs) ? "" : PaneText(h, 0);
                }
                before = ShownPatternMismatch(w, size);
                restored = MinimiseAndRestore(h, kReplacerWaitMs);
                if (restored.empty())
                    shown = ShownPatternMismatch(w, size);
                after = PaneText(h, 0);
            }
            Command(h, ID_MMAUDIOREPLACER_EXIT);
        });
        EXPECT_EQ("", reached) << what << ": the state";
        EXPECT_EQ("", before) << what << ", before";
        EXPECT_EQ("", restored) << what;
        EXPECT_EQ("", shown) << what << ", restored";
        EXPECT_EQ(state, after) << what << ", restored";
    }
}

// Replace Audio's position slider driven by its keys as the player's seek slider is, the slider
// holding the keyboard: on a paused video whose length is no whole number of the slider's steps,
// Right and Left move the thumb one line and Page Down and Page Up one page, the way each says, and
// the time and the picture follow. A video without sound is busy while it starts, as its open reads
// whether the slider may seek: the slider must not stay disabled for it.
TEST_F(ReplacerDialogTest, ThePositionSliderKeysMoveTheThumbTheWayTheySayAndThePictureFollows)
{
    for (const bool withSound : {true, false})
    {
        const std::string what = withSound ? "with sound" : "without sound";
        TempPath clip(L"replacer-seek-keys.avi");
        ASSERT_TRUE(WriteSeekKeysClip(clip.Path(), withSound)) << what;
        RealKeyPress keys;
        std::string paused = "not checked";
        std::string pressed = "not checked";
        RunReplacer(m_folder.Path(), "the keys", [&](DriverWindow& w) {
            const HWND h = w.Handle();
            const HWND slider = w.Item(IDC_MMAUDIOREPLACER_SEEK);
            if (OpenAndPlay(h, Narrow(clip.Path())))
            {
                Command(h, ID_MMAUDIOREPLACER_PAUSE);
                Command(h, ID_MMAUDIOREPLACER_GO_TO_START);
                paused = WaitUntil(
                             [&] {
                                 return PaneText(h, 0) == "Paused" && SendMessageA(slider, TBM_GETPOS, 0, 0) == 0 &&
                                        IsWindowEnabled(slider);
                             },
                             kReplacerWaitMs)
                             ? ""
                             : PaneText(h, 0) + " at " + std::to_string(SendMessageA(slider, TBM_GETPOS, 0, 0)) +
                                   (IsWindowEnabled(slider) ? "" : ", the slider disabled");
                if (paused.empty())
                    pressed = PressSeekSliderKeys(
                        keys, h, slider,
                        GetDlgItem(w.Item(IDC_MMAUDIOREPLACER_VIDEO_AREA), IDC_MMAUDIOREPLACER_VIDEO_WINDOW),
                        kReplacerWaitMs);
            }
            Command(h, ID_MMAUDIOREPLACER_EXIT);
        });
        EXPECT_EQ("", paused) << what << ": the video paused at its start, its slider enabled";
        EXPECT_EQ("", pressed) << what;
    }
}

} // namespace
