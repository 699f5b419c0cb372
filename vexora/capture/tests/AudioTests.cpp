// Sound through the control: from the session's null sink monitor, compressed to IMA ADPCM
// beside the screen, and alone into a WAV file as a narration is recorded.
#include <cstdio>
#include <cstring>
#include <string>

#include "BusyProcessors.h"
#include "CaptureTestSupport.h"
#include "TestAviParser.h"
#include "VexoraValues.h"

namespace {

const RECT kRegion = {40, 40, 120, 100};

HRESULT SelectMonitor(IVexoraCapture* pControl)
{
    ComPtr<IVexoraDeviceList> devices;
    HRESULT hr = pControl->get_AudioDevices(devices.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    const std::wstring name = NameWithFriendlyText(devices.Get(), L"Monitor of Null");
    return name.empty() ? E_FAIL : SelectByName(devices.Get(), name);
}

struct WavFile
{
    uint16_t formatTag = 0;
    uint32_t avgBytesPerSec = 0;
    uint32_t dataBytes = 0;
};

// Reads the chunks of a RIFF WAVE file.
bool ReadWav(const std::wstring& path, WavFile& wav)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
    {
        return false;
    }
    std::vector<uint8_t> bytes(GetFileSize(file, NULL));
    DWORD read = 0;
    const BOOL ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, NULL);
    CloseHandle(file);
    if (!ok || read < 12 || memcmp(bytes.data(), "RIFF", 4) != 0 || memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    {
        return false;
    }
    bool haveFormat = false;
    bool haveData = false;
    for (size_t pos = 12; pos + 8 <= bytes.size();)
    {
        uint32_t size;
        memcpy(&size, &bytes[pos + 4], 4);
        if (memcmp(&bytes[pos], "fmt ", 4) == 0 && size >= 16)
        {
            memcpy(&wav.formatTag, &bytes[pos + 8], 2);
            memcpy(&wav.avgBytesPerSec, &bytes[pos + 16], 4);
            haveFormat = true;
        }
        else if (memcmp(&bytes[pos], "data", 4) == 0)
        {
            wav.dataBytes = size;
            haveData = pos + 8 + size <= bytes.size();
        }
        pos += 8 + size + (size & 1);
    }
    return haveFormat && haveData;
}

// How long a stream of the file lasts, by its header's length, scale and rate.
double StreamSeconds(const ParsedStream& stream)
{
    return stream.length * (static_cast<double>(stream.scale) / stream.rate);
}

} // namespace

TEST(AudioCapture, ScreenWithImaAdpcmSound)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation(kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top);
    ScreenCapture capture;
    CreateScreenCapture(kRegion, capture);
    ASSERT_TRUE(capture.control);
    ASSERT_HRESULT_SUCCEEDED(SelectMonitor(capture.control.Get()));
    ComPtr<IVexoraDeviceList> codecs;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_AudioCompressors(codecs.Receive()));
    ASSERT_HRESULT_SUCCEEDED(SelectByName(codecs.Get(), kImaAdpcmMoniker));
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_MasterStream(-1));

    NotificationSink sink;
    TempPath file(L"av.avi");
    StartCapture(capture.control.Get(), sink, file.Path(), 0);
    // The control counts the video alone while it records both: five seconds of video, so that
    // the sound outlasts the bound below even when the sound server takes a few seconds to
    // start its capture stream.
    EXPECT_TRUE(WaitUntil([&] { return RecordedTime(capture.control.Get()) >= 5.0; }, kCaptureWaitMs, true));
    StopCapture(capture.control.Get(), sink);

    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
    ASSERT_EQ(avi.streams.size(), 2u);
    const ParsedStream& audio = avi.streams[1];
    EXPECT_EQ(audio.type, Fourcc("auds"));
    ASSERT_GE(audio.format.size(), 20u);
    EXPECT_EQ(audio.format[0] | (audio.format[1] << 8), 0x11) << "IMA ADPCM";
    const double audioSeconds = StreamSeconds(audio);
    const ParsedStream& video = avi.streams[0];
    const double videoSeconds = StreamSeconds(video);
    // The sound server can take a second or two to start the first capture stream of a
    // session, so the sound may begin later than the picture; it never runs past it.
    EXPECT_GT(audioSeconds, 0.8);
    EXPECT_LE(audioSeconds, videoSeconds + 0.6);
    // The stream's length is the sound its chunks hold: whole IMA ADPCM blocks.
    uint16_t blockAlign = 0;
    memcpy(&blockAlign, &audio.format[12], 2);
    uint64_t bytes = 0;
    for (const ParsedChunkRef& chunk : audio.walked)
    {
        EXPECT_EQ(chunk.size % blockAlign, 0u);
        bytes += chunk.size;
    }
    EXPECT_EQ(bytes / blockAlign, static_cast<uint64_t>(audio.length) * (audio.sampleSize / blockAlign));
}

// An ASF target records sound only too, once a sound device is chosen.
TEST(AudioCapture, AsfTargetRecordsSoundOnly)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    RegisterModules();
    ComPtr<IVexoraCapture> control;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(control.Receive())));
    ASSERT_HRESULT_SUCCEEDED(control->put_TargetFormat(VexoraTargetAsf));
    VARIANT_BOOL can = VARIANT_TRUE;
    ASSERT_HRESULT_SUCCEEDED(control->CanCaptureInMode(VexoraStartAudioOnly, &can));
    EXPECT_EQ(can, VARIANT_FALSE) << "no sound device yet";
    ASSERT_HRESULT_SUCCEEDED(SelectMonitor(control.Get()));
    ASSERT_HRESULT_SUCCEEDED(control->CanCaptureInMode(VexoraStartAudioOnly, &can));
    EXPECT_EQ(can, VARIANT_TRUE);
    ASSERT_HRESULT_SUCCEEDED(control->put_TargetFormat(VexoraTargetAvi));
    ASSERT_HRESULT_SUCCEEDED(control->CanCaptureInMode(VexoraStartAudioOnly, &can));
    EXPECT_EQ(can, VARIANT_FALSE) << "AVI records video";
}

TEST(AudioCapture, NarrationIntoWavFile)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    RegisterModules();
    ComPtr<IVexoraCapture> control;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(control.Receive())));
    // The narration's set-up: WAV target, the creation-time option, no preview, a sound device.
    ASSERT_HRESULT_SUCCEEDED(control->put_TargetFormat(VexoraTargetWav));
    ASSERT_HRESULT_SUCCEEDED(control->put_CreationOption(VexoraCaptureForNarration));
    ASSERT_HRESULT_SUCCEEDED(control->put_PreviewOn(0));
    VARIANT_BOOL can = VARIANT_TRUE;
    ASSERT_HRESULT_SUCCEEDED(control->CanCaptureInMode(VexoraStartAudioOnly, &can));
    EXPECT_EQ(can, VARIANT_FALSE) << "no sound device yet";
    ASSERT_HRESULT_SUCCEEDED(SelectMonitor(control.Get()));
    ASSERT_HRESULT_SUCCEEDED(control->CanCaptureInMode(VexoraStartAudioOnly, &can));
    EXPECT_EQ(can, VARIANT_TRUE);

    NotificationSink sink;
    TempPath file(L"narration.wav");
    BSTR path = SysAllocString(file.Path().c_str());
    ASSERT_HRESULT_SUCCEEDED(control->put_TargetFile(path));
    SysFreeString(path);
    ASSERT_HRESULT_SUCCEEDED(control->SetNotificationTarget(
        static_cast<long>(reinterpret_cast<LONG_PTR>(sink.Window())), static_cast<long>(sink.Message())));
    ASSERT_HRESULT_SUCCEEDED(control->Prepare(VexoraStartAudioOnly));
    ASSERT_HRESULT_SUCCEEDED(control->Resume());
    long state = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_State(&state));
    EXPECT_EQ(state, 4);
    // Without video the recorded time is the sound's.
    EXPECT_TRUE(WaitUntil([&] { return RecordedTime(control.Get()) > 1.2; }, kCaptureWaitMs, true));
    StopCapture(control.Get(), sink);
    ASSERT_HRESULT_SUCCEEDED(control->AfterStop());

    WavFile wav;
    ASSERT_TRUE(ReadWav(file.Path(), wav));
    EXPECT_EQ(wav.formatTag, 1);
    double duration = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_Duration(&duration));
    EXPECT_NEAR(static_cast<double>(wav.dataBytes) / wav.avgBytesPerSec, duration, 0.15);
    EXPECT_GT(duration, 1.0);
}

// The first recording of a process and the one after it, each 3 s of picture with sound: the
// sound server delivers a stream's first sound late (measured: 0.4-1.5 s), and the sound must
// still start with the picture (within a frame time), and end with it where the recording stops,
// the sound still on its way from the device included: the two streams are as long as each other
// within two frame times (the picture's last frame runs on past the stop by up to a frame).
TEST(AudioCapture, TwoRecordingsInARowStartTheirSoundWithThePicture)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation(kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top);
    for (int recording = 0; recording < 2; ++recording)
    {
        SCOPED_TRACE("recording " + std::to_string(recording + 1));
        ScreenCapture capture;
        CreateScreenCapture(kRegion, capture);
        ASSERT_TRUE(capture.control);
        float frameRate = 0;
        ASSERT_HRESULT_SUCCEEDED(capture.torvex->get_CaptureFrameRate(&frameRate));
        ASSERT_GT(frameRate, 0.0f);
        SelectSound(capture.control.Get(), kImaAdpcmMoniker);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_HRESULT_SUCCEEDED(capture.control->put_MasterStream(-1));
        NotificationSink sink;
        TempPath file(L"av-in-a-row.avi");
        StartCapture(capture.control.Get(), sink, file.Path(), 0);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(WaitUntil([&] { return RecordedTime(capture.control.Get()) >= 3.0; }, kCaptureWaitMs, true));
        StopCapture(capture.control.Get(), sink);

        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(file.Path(), avi));
        ASSERT_EQ(avi.streams.size(), 2u);
        const ParsedStream& video = avi.streams[0];
        const ParsedStream& audio = avi.streams[1];
        const double videoSeconds = StreamSeconds(video);
        const double audioSeconds = StreamSeconds(audio);
        const double frameTime = 1.0 / frameRate;
        std::printf("[ measured ] recording %d: picture %.3f s, sound %.3f s\n", recording + 1, videoSeconds,
                    audioSeconds);
        EXPECT_GE(videoSeconds, 2.9);
        EXPECT_GE(audioSeconds, videoSeconds - 2 * frameTime) << "the sound started after the picture or ended early";
        EXPECT_LE(audioSeconds, videoSeconds + frameTime) << "the sound started before the picture";
    }
}

// Recordings stopped at once, before the sound server has delivered any sound: stopping hands the
// device's buffer back while the graph stops, and each recording still ends with its file.
TEST(AudioCapture, RecordingsStoppedBeforeTheirFirstSoundEnd)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation(kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top);
    for (int recording = 0; recording < 5; ++recording)
    {
        SCOPED_TRACE("recording " + std::to_string(recording + 1));
        ScreenCapture capture;
        CreateScreenCapture(kRegion, capture);
        ASSERT_TRUE(capture.control);
        SelectSound(capture.control.Get(), std::wstring());
        ASSERT_FALSE(HasFatalFailure());
        NotificationSink sink;
        TempPath file(L"av-stopped-at-once.avi");
        StartCapture(capture.control.Get(), sink, file.Path(), 0);
        ASSERT_FALSE(HasFatalFailure());
        StopCapture(capture.control.Get(), sink);
        EXPECT_EQ(sink.Received().back().value, 1) << "the recording did not complete";
        ParsedAvi avi;
        EXPECT_TRUE(ParseAviFile(file.Path(), avi));
    }
}

// Sound and picture of one recording cover the same span, however busy the machine is: the test
// keeps every processor it may run on busy while it records (2 s of a small region beside the
// sound), and the file's two streams, read from its bytes, last as long as each other within two
// frame times, at the rate the program starts with and at a higher one, with PCM sound and with
// IMA ADPCM (whose last block may hold up to 46 ms more). The sound's silence before a late first
// sound was measured against the oldest of the device's buffers alone, though on a busy machine
// the worker comes to it when more have filled (the sound ran up to 0.8 s past the picture); the
// sound the device still held at the stop was cut off, and so was the silence before a first
// sound that came just before it; the picture lost the frames its device had yet to deliver at
// the stop, and the sound began before the picture's first frame.
TEST(AudioCapture, SoundAndPictureCoverTheSameSpanOnABusyMachine)
{
    struct Case
    {
        const char* name;
        std::wstring codec;
        float frameRate;
    };
    const Case cases[] = {
        {"PCM at 25 frames per second", std::wstring(), 25.0f},
        {"IMA ADPCM at 25 frames per second", kImaAdpcmMoniker, 25.0f},
        {"IMA ADPCM at 10 frames per second", kImaAdpcmMoniker, 10.0f},
    };
    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation(kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScreenCapture capture;
        CreateScreenCapture(kRegion, capture);
        ASSERT_TRUE(capture.control);
        ASSERT_HRESULT_SUCCEEDED(capture.torvex->put_CaptureFrameRate(c.frameRate));
        SelectSound(capture.control.Get(), c.codec);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_HRESULT_SUCCEEDED(capture.control->put_MasterStream(-1));
        NotificationSink sink;
        TempPath file(L"av-busy.avi");
        {
            const BusyProcessors busy(4);
            StartCapture(capture.control.Get(), sink, file.Path(), 0);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(WaitUntil([&] { return RecordedTime(capture.control.Get()) >= 2.0; }, kCaptureWaitMs, true));
            StopCapture(capture.control.Get(), sink);
        }
        ASSERT_EQ(sink.Received().back().value, 1) << "the recording did not complete";

        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(file.Path(), avi));
        ASSERT_EQ(avi.streams.size(), 2u);
        const ParsedStream& video = avi.streams[0];
        const ParsedStream& audio = avi.streams[1];
        const double videoSeconds = StreamSeconds(video);
        const double audioSeconds = StreamSeconds(audio);
        long dropped = -1;
        ASSERT_HRESULT_SUCCEEDED(capture.control->get_DroppedFrames(&dropped));
        std::printf("[ measured ] %s: picture %.3f s (%ld frames dropped), sound %.3f s\n", c.name, videoSeconds,
                    dropped, audioSeconds);
        EXPECT_GE(videoSeconds, 2.0);
        EXPECT_NEAR(audioSeconds, videoSeconds, 2.0 / c.frameRate);
    }
}
