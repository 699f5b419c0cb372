// What the replacer does with input it cannot use as it is, on the toolkit's real objects: a file
// with a damaged header, a video no decoder takes, a recording cut in the middle of a chunk, a
// sound-only file whose merge finds no picture, a merge that runs out of room, and a sound device
// that another program holds (a scripted capture control: the session's sound server never refuses
// one); and Rewind, which goes back 5 s over a medium with sound and one frame over a picture alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CForwardingCapture.h"
#include "CMMAudioReplacerDlg.h"
#include "CWinApp.h"
#include "DialogDriver.h"
#include "KeldraReplacerResources.h"
#include "KnownRecording.h"
#include "NarrationClips.h"
#include "PatternClip.h"
#include "PlayerPanes.h"
#include "ReplacerDriving.h"
#include "SmallDisk.h"
#include "WaitUntil.h"

namespace {

const double kToneHz = 440.0;
const char kBusyDeviceText[] =
    "Cannot start capture. A possible cause is the audio device is used in another application. If another "
    "application is using the audio device, please close it and try again.";

using ReplacerInputsTest = ReplacerDialogFixture;

// The toolkit's capture controls, each behind a double whose Prepare answers that the device is
// held elsewhere, while the registration lives.
class BusyDeviceCaptures : public IClassFactory
{
public:
    BusyDeviceCaptures()
    {
        if (SUCCEEDED(CoGetClassObject(CLSID_VexoraCapture, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                       reinterpret_cast<void**>(m_toolkit.Receive()))))
            CoRegisterClassObject(CLSID_VexoraCapture, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
    }
    ~BusyDeviceCaptures()
    {
        if (m_cookie)
            CoRevokeClassObject(m_cookie);
    }
    BusyDeviceCaptures(const BusyDeviceCaptures&) = delete;
    BusyDeviceCaptures& operator=(const BusyDeviceCaptures&) = delete;
    bool Registered() const { return m_cookie != 0; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory)
        {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the test's stack; COM's references end with the revocation.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        RefPtr<IVexoraCapture> real;
        const HRESULT hr =
            m_toolkit->CreateInstance(outer, IID_IVexoraCapture, reinterpret_cast<void**>(real.Receive()));
        if (FAILED(hr))
            return hr;
        m_doubles.emplace_back(new BusyCapture(real.Get()));
        return m_doubles.back()->QueryInterface(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    class BusyCapture : public CForwardingCapture
    {
    public:
        explicit BusyCapture(IVexoraCapture* real) : CForwardingCapture(real) {}
        HRESULT STDMETHODCALLTYPE Prepare(LONG) override { return HRESULT_FROM_WIN32(ERROR_BUSY); }
    };
    RefPtr<IClassFactory> m_toolkit;
    std::vector<std::unique_ptr<BusyCapture>> m_doubles;
    DWORD m_cookie = 0;
};

TEST_F(ReplacerInputsTest, AFileWithADamagedHeaderCannotBePlayedAndLeavesNoFileOpen)
{
    {
        // The main header's list is overwritten: nothing tells the streams any more.
        std::fstream file(m_video.Path().c_str(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(12);
        const std::string zeros(200, '\0');
        file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    std::string text;
    bool recordEnabled = true, playEnabled = true;
    {
        CMMAudioReplacerDlg replacer(nullptr, nullptr);
        replacer.SetTempFolder(m_folder.Path().c_str());
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            const HWND h = w.Handle();
            const AttendedBoxes attended;
            Command(h, ID_MMAUDIOREPLACER_OPEN);
            if (AnswerFileDialog(h, "Open", Narrow(m_video.Path())))
                text = BoxText(h, AfxGetAppName());
            recordEnabled = ToolBarEnabled(h, ID_MMAUDIOREPLACER_RECORD);
            playEnabled = ToolBarEnabled(h, ID_MMAUDIOREPLACER_PLAY);
            Command(h, ID_MMAUDIOREPLACER_EXIT);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, replacer.DoModal());
        EXPECT_EQ("", driver.Finish());
        EXPECT_TRUE(replacer.IsSaved());
    }
    EXPECT_EQ("Can't play file", text);
    EXPECT_FALSE(recordEnabled);
    EXPECT_FALSE(playEnabled);
}

// A video no decoder takes: the replacer names its code, as the four letters a code of letters reads
// as and as a number for a code of other bytes, then cannot play the file, which leaves nothing open.
TEST_F(ReplacerInputsTest, AVideoWithoutDecoderIsNamedByItsCodeAndLeavesNoFileOpen)
{
    const struct
    {
        PatternCoding coding;
        const char* box;
    } cases[] = {
        {PatternCoding::Mjpeg, "Could not play video, required codec is not installed\nFOURCC: MJPG."},
        {PatternCoding::RunLengthAt4Bits, "Could not play video, required codec is not installed\nFOURCC: 0x00000001."},
    };
    for (const auto& c : cases)
    {
        const std::string what = PatternCodingName(c.coding);
        TempPath clip(L"replacer-without-decoder.avi");
        ASSERT_TRUE(WritePatternClip(clip.Path(), c.coding, {64, 48}, 3, 0.5)) << what;
        std::string codec;
        std::string cannotPlay;
        bool playEnabled = true;
        CMMAudioReplacerDlg replacer(nullptr, nullptr);
        replacer.SetTempFolder(m_folder.Path().c_str());
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            const HWND h = w.Handle();
            const AttendedBoxes attended;
            Command(h, ID_MMAUDIOREPLACER_OPEN);
            if (AnswerFileDialog(h, "Open", Narrow(clip.Path())))
            {
                codec = BoxText(h, "Replace Audio");
                cannotPlay = BoxText(h, AfxGetAppName());
            }
            playEnabled = ToolBarEnabled(h, ID_MMAUDIOREPLACER_PLAY);
            Command(h, ID_MMAUDIOREPLACER_EXIT);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, replacer.DoModal()) << what;
        EXPECT_EQ("", driver.Finish()) << what;
        EXPECT_EQ(c.box, codec) << what;
        EXPECT_EQ("Can't play file", cannotPlay) << what;
        EXPECT_FALSE(playEnabled) << what;
    }
}

// A recording cut in a chunk narrates over its complete frames; the narration file of that merge,
// opened as the video, has no picture: its merge fails, the sound-only file opens again and
// nothing is left unsaved.
TEST_F(ReplacerInputsTest, ACutRecordingNarratesOverItsCompleteFramesAndASoundOnlyFileCannotBeMerged)
{
    // The fixture's recording of known streams (one written live may end its complete part on a
    // dropped frame, an empty chunk that holds no picture to carry), cut: its complete half still
    // plays when the case acts on it.
    const int complete = CopyCutInAVideoChunk(Clip(), m_video.Path());
    ASSERT_GT(complete, 0);
    const TempPath merged(L"replacer-cut-merged.avi");
    const TempPath sound(L"replacer-sound-only.wav");
    const std::string soundName = Narrow(sound.Path()).substr(Narrow(sound.Path()).rfind('\\') + 1);
    bool cutMerged = false, recorded = false;
    std::string mergeText, reopenedState, reopenedCaption;
    bool saved = false;
    const bool ran = RunNarrated(
        kToneHz, m_folder.Path(),
        [&](DriverWindow& w) {
            const HWND h = w.Handle();
            cutMerged = OpenAndPlay(h, Narrow(m_video.Path())) && NarrateAndMerge(h);
            if (!cutMerged)
                return w.Close();
            CopyFileA(m_mergeTemp.c_str(), Narrow(merged.Path()).c_str(), FALSE);
            CopyFileA(m_audioTemp.c_str(), Narrow(sound.Path()).c_str(), FALSE);
            // Open asks about the unsaved merge first.
            Command(h, ID_MMAUDIOREPLACER_OPEN);
            AnswerBox(h, IDNO);
            // The narration is short: it may have played to its end before the case looks.
            if (!AnswerFileDialog(h, "Open", Narrow(sound.Path())) || !WaitOpened(h, Narrow(sound.Path())))
                return w.Close();
            const AttendedBoxes attended;
            Command(h, ID_MMAUDIOREPLACER_RECORD);
            recorded = WaitUntil([&] { return RecordedSeconds(h) >= kNarrationSeconds; }, kReplacerWaitMs);
            Command(h, ID_MMAUDIOREPLACER_STOP);
            mergeText = BoxText(h, AfxGetAppName());
            // The reopen names the file in the caption last of all.
            WaitUntil([&] { return PaneText(h, 0) == "Stopped" && w.Caption() == OpenedCaption(soundName); },
                      kOpenWaitMs);
            reopenedState = PaneText(h, 0);
            reopenedCaption = w.Caption();
            // Nothing unsaved: Exit asks nothing.
            Command(h, ID_MMAUDIOREPLACER_EXIT);
        },
        &saved);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(saved);
    ASSERT_TRUE(cutMerged);
    const std::vector<ClipStream> source = ReadClipStreams(Clip());
    const std::vector<ClipStream> result = ReadClipStreams(merged.Path());
    ASSERT_EQ(2u, result.size());
    ASSERT_EQ(static_cast<size_t>(complete), result[0].chunks.size());
    EXPECT_TRUE(std::equal(result[0].chunks.begin(), result[0].chunks.end(), source.at(0).chunks.begin()));
    EXPECT_FALSE(result[1].chunks.empty());
    EXPECT_TRUE(recorded);
    EXPECT_EQ("Unable to merge audio and video streams", mergeText);
    EXPECT_EQ("Stopped", reopenedState);
    EXPECT_EQ("Replace Audio - " + soundName, reopenedCaption);
}

// The temporary folder on the session's small file system, filled while the narration is paused:
// the narration ends, but the merge runs out of room; the video opens again and nothing is left
// unsaved.
TEST_F(ReplacerInputsTest, AMergeThatRunsOutOfRoomReopensTheVideoAndLeavesNothingUnsaved)
{
    const std::wstring disk = SmallDiskFolder();
    if (disk.empty())
        GTEST_SKIP() << "the session has no small file system (no mount is allowed here)";
    const TempFolder temp(Narrow(disk), "replacer-temp");
    const std::string& folder = temp.Path();
    const std::vector<uint8_t> before = FileBytes(m_video.Path());
    const std::string videoName = Narrow(m_video.Path()).substr(Narrow(m_video.Path()).rfind('\\') + 1);
    bool paused = false;
    std::string text, state, caption;
    bool saved = false;
    const bool ran = RunNarrated(
        kToneHz, folder,
        [&](DriverWindow& w) {
            const HWND h = w.Handle();
            if (OpenAndPlay(h, Narrow(m_video.Path())))
            {
                Command(h, ID_MMAUDIOREPLACER_RECORD);
                WaitUntil([&] { return RecordedSeconds(h) >= kNarrationSeconds; }, kReplacerWaitMs);
                Command(h, ID_MMAUDIOREPLACER_PAUSE);
                paused = WaitUntil([&] { return PaneText(h, 0) == "Paused"; }, kReplacerWaitMs);
                // Room for the rest of the narration, not for the merge.
                const DiskFiller filler(disk, 16 * 1024);
                const AttendedBoxes attended;
                Command(h, ID_MMAUDIOREPLACER_STOP);
                text = BoxText(h, AfxGetAppName());
                // The reopen names the file in the caption last of all.
                WaitUntil([&] { return PaneText(h, 0) == "Stopped" && w.Caption() == OpenedCaption(videoName); },
                          kOpenWaitMs);
                state = PaneText(h, 0);
                caption = w.Caption();
            }
            // Nothing unsaved: Exit asks nothing.
            Command(h, ID_MMAUDIOREPLACER_EXIT);
        },
        &saved);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(saved);
    EXPECT_FALSE(FileExists(folder + "\\KMMAudioTmp.wav") || FileExists(folder + "\\KMMMergeTmp.avi"))
        << "Exit left a temporary file";
    EXPECT_TRUE(paused);
    EXPECT_EQ("Unable to merge audio and video streams", text);
    EXPECT_EQ("Stopped", state);
    EXPECT_EQ("Replace Audio - " + videoName, caption);
    EXPECT_TRUE(FileBytes(m_video.Path()) == before);
}

TEST_F(ReplacerInputsTest, ABusyDeviceIsToldAndTheNarrationDoesNotStart)
{
    std::string text, state;
    bool opened = false, recordEnabled = false, playEnabled = false;
    long captureState = -1;
    {
        BusyDeviceCaptures busy;
        ASSERT_TRUE(busy.Registered());
        CMMAudioReplacerDlg replacer(nullptr, nullptr);
        replacer.SetTempFolder(m_folder.Path().c_str());
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            const HWND h = w.Handle();
            opened = OpenAndPlay(h, Narrow(m_video.Path()));
            const AttendedBoxes attended;
            Command(h, ID_MMAUDIOREPLACER_RECORD);
            text = BoxText(h, "Replace Audio");
            WaitUntil([&] { return PaneText(h, 0) == "Stopped"; }, kReplacerWaitMs);
            state = PaneText(h, 0);
            recordEnabled = ToolBarEnabled(h, ID_MMAUDIOREPLACER_RECORD);
            playEnabled = ToolBarEnabled(h, ID_MMAUDIOREPLACER_PLAY);
            Command(h, ID_MMAUDIOREPLACER_EXIT);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, replacer.DoModal());
        EXPECT_EQ("", driver.Finish());
        replacer.GetCaptureControl()->get_State(&captureState);
        EXPECT_TRUE(replacer.IsSaved());
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(kBusyDeviceText, text);
    // Playback stays stopped and the file's commands stay as they were.
    EXPECT_EQ("Stopped", state);
    EXPECT_TRUE(recordEnabled);
    EXPECT_TRUE(playEnabled);
    EXPECT_EQ(1, captureState);
    EXPECT_FALSE(FileExists(m_mergeTemp));
}

// Rewind from the end: 5 s back (to the start of a medium shorter than that) with sound, one
// frame back over a picture alone.
TEST_F(ReplacerInputsTest, RewindGoesBackFiveSecondsWithSoundAndOneFrameWithout)
{
    const KnownRecording twoSeconds;
    KnownRecording silent;
    silent.frames = 10;
    silent.withSound = false;
    const struct
    {
        const char* what;
        KnownRecording recording;
        bool sound;
    } cases[] = {{"with sound", twoSeconds, true}, {"a picture alone", silent, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TempPath file(L"replacer-rewind.avi");
        ASSERT_TRUE(WriteKnownRecording(file.Path(), c.recording));
        std::string atEnd, rewound;
        {
            CMMAudioReplacerDlg replacer(nullptr, nullptr);
            replacer.SetTempFolder(m_folder.Path().c_str());
            DialogDriver driver;
            driver.Expect([&](DriverWindow& w) {
                const HWND h = w.Handle();
                // The medium is short: it may have played to its end before the case looks.
                if (OpenThroughDialog(h, Narrow(file.Path())))
                {
                    Command(h, ID_MMAUDIOREPLACER_STOP);
                    Command(h, ID_MMAUDIOREPLACER_GO_TO_END);
                    // Stopped may show before Go To End has moved the position (or the medium ended
                    // by itself): the position at the end is waited for.
                    WaitUntil(
                        [&] {
                            const std::string time = PaneText(h, 1);
                            const double duration = LastSeconds(time);
                            return PaneText(h, 0) == "Stopped" && duration > 0 &&
                                   std::fabs(LastSeconds(time.substr(0, time.find('/'))) - duration) < 0.01;
                        },
                        kReplacerWaitMs);
                    atEnd = PaneText(h, 1);
                    Command(h, ID_MMAUDIOREPLACER_REWIND);
                    WaitUntil([&] { return PaneText(h, 1) != atEnd; }, kReplacerWaitMs);
                    rewound = PaneText(h, 1);
                }
                Command(h, ID_MMAUDIOREPLACER_EXIT);
            });
            driver.Start();
            EXPECT_EQ(IDCANCEL, replacer.DoModal());
            EXPECT_EQ("", driver.Finish());
        }
        // The pane reads " position/duration ".
        const double duration = LastSeconds(atEnd);
        const double end = LastSeconds(atEnd.substr(0, atEnd.find('/')));
        const double back = LastSeconds(rewound.substr(0, rewound.find('/')));
        ASSERT_GT(duration, 0.5) << atEnd;
        EXPECT_NEAR(duration, end, 0.01) << atEnd;
        if (c.sound)
        {
            EXPECT_EQ(0.0, back) << rewound;
        }
        else
        {
            EXPECT_LT(back, end) << rewound;
            EXPECT_GT(back, end - 0.5) << "more than a frame back: " << rewound;
        }
    }
}

} // namespace
