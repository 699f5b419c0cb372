/*
 * Makes the test media once and gives the play tests helpers to drive a control and read what its
 * window shows. Media() runs MakeMedia on first use: it records the animation, parses and decodes
 * that AVI, then builds the other files from the same parsed frames or from made-up samples. The
 * results stay in one static PlayMedia, whose step table RecordedStepAt reads as the expected
 * value for the steps SeekPaused sees on screen. A fatal assertion leaves MakeMedia early, so the
 * fields after it keep their defaults.
 */
#include "PlayFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "AviTestPlans.h"
#include "CAsfMux.h"
#include "ScopedEnvironment.h"
#include "ScrKscrDecoding.h"
#include "TestAviParser.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"
#include "ToneTools.h"

namespace {

// 200 - 40 by 160 - 40 gives the 160 by 120 picture size that the picture tests expect.
const RECT kRecordRegion = {40, 40, 200, 160};
const DWORD kZzzzFourcc = MAKEFOURCC('Z', 'Z', 'Z', 'Z');
const DWORD kUnknownRate = 8000;
// Sound of the unknown tag in blocks of a tenth of a second.
const long kUnknownBlock = 800;

// Puts the code in the first field of the fixed media subtype GUID. It serves video FOURCCs and
// wave format tags alike: 0x3039 gives {00003039-0000-0010-8000-00AA00389B71}.
GUID FourccSubtype(DWORD fourcc)
{
    GUID subtype = {0, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    subtype.Data1 = fourcc;
    return subtype;
}

void RecordWithCaptureControl(PlayMedia& media, TempPath& file)
{
    // The tone has 30 seconds of samples, and the player is a local, so it lives until the
    // recording call has returned.
    TonePlayer tone{MakeTone(440.0, 8000, 22050, 22050 * 30), 22050};
    // Small RIFF chunks: the recording spans several.
    ScopedEnvironment split(L"VEXORA_AVI_RIFF_SPLIT_BYTES", L"16384");
    RecordAnimation({kRecordRegion, kImaAdpcmMoniker, 3.0, 20}, file.Path());
    media.recording = file.Path();
}

// The recording's KSCR picture as a stream plan: its frames as they are in the file.
TestStreamPlan RecordedPicturePlan(const ParsedAvi& avi)
{
    const ParsedStream& video = avi.streams[0];
    std::vector<TestSample> frames;
    for (const ParsedChunkRef& chunk : video.walked)
    {
        TestSample sample;
        // An empty chunk becomes an empty sample rather than being skipped, so a sample's index
        // stays its frame number and later frames keep their times.
        sample.data.assign(avi.bytes.begin() + chunk.dataOffset, avi.bytes.begin() + chunk.dataOffset + chunk.size);
        sample.sync = chunk.key;
        frames.push_back(sample);
    }
    // In units of 100 ns, multiplied before the division to keep precision: scale 1 and rate 20
    // give 500000.
    const REFERENCE_TIME frameTime = 10000000LL * video.scale / video.rate;
    BITMAPINFOHEADER header = {};
    std::memcpy(&header, video.format.data(), sizeof(header));
    CMediaType type;
    type.SetType(&MEDIATYPE_Video);
    const GUID subtype = FourccSubtype(header.biCompression);
    type.SetSubtype(&subtype);
    type.SetFormatType(&FORMAT_VideoInfo);
    // The stream's format can be longer than a BITMAPINFOHEADER, so the whole of it takes that
    // header's place: 40 bytes give 88 - 40 + 40 = 88, and 16 extra bytes give 104.
    const size_t size = sizeof(VIDEOINFOHEADER) - sizeof(BITMAPINFOHEADER) + video.format.size();
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(static_cast<ULONG>(size)));
    std::memset(info, 0, size);
    info->AvgTimePerFrame = frameTime;
    std::memcpy(&info->bmiHeader, video.format.data(), video.format.size());
    type.SetTemporalCompression(TRUE);
    return PlanOfSamples(type, frames, frameTime);
}

// The fields agree with each other as for 8-bit mono, one byte a sample, so only the tag is
// unknown to a reader.
WAVEFORMATEX UnknownSoundFormat()
{
    WAVEFORMATEX wave = {};
    wave.wFormatTag = kUnknownSoundTag;
    wave.nChannels = 1;
    wave.nSamplesPerSec = kUnknownRate;
    wave.nAvgBytesPerSec = kUnknownRate;
    wave.nBlockAlign = 1;
    wave.wBitsPerSample = 8;
    return wave;
}

// Block n lasts from n to n + 1 tenths of a second, 1000000 units of 100 ns, which matches 800
// bytes at 8000 bytes a second.
TestStreamPlan UnknownSoundPlan(int blocks)
{
    TestStreamPlan plan;
    const WAVEFORMATEX wave = UnknownSoundFormat();
    plan.type.SetType(&MEDIATYPE_Audio);
    const GUID subtype = FourccSubtype(kUnknownSoundTag);
    plan.type.SetSubtype(&subtype);
    plan.type.SetFormatType(&FORMAT_WaveFormatEx);
    plan.type.SetFormat(reinterpret_cast<const BYTE*>(&wave), sizeof(wave));
    plan.samples = blocks;
    plan.bufferSize = kUnknownBlock;
    plan.fill = [](int n, BYTE* data, long) {
        std::memset(data, n & 0xFF, kUnknownBlock);
        return kUnknownBlock;
    };
    plan.start = [](int n) { return n * 1000000LL; };
    plan.stop = [](int n) { return (n + 1) * 1000000LL; };
    return plan;
}

TestStreamPlan ZzzzPlan(int frames)
{
    std::vector<TestSample> samples(frames);
    for (int n = 0; n < frames; ++n)
    {
        samples[n].data.assign(512, static_cast<BYTE>(n));
    }
    CMediaType type;
    MakeVideoType(&type, FourccSubtype(kZzzzFourcc), 24, kZzzzFourcc, 64, 48, kFrameTime);
    return PlanOfSamples(type, samples, kFrameTime);
}

// Lays out the file in memory: a header of 12 + 8 + 18 + 8 = 46 bytes, then two seconds of 0x80,
// the silent level of 8-bit sound. The RIFF size leaves out its own first 8 bytes: 46 - 8 + 16000
// = 16038.
void WriteUnknownWav(const std::wstring& path)
{
    const WAVEFORMATEX wave = UnknownSoundFormat();
    const uint32_t formatBytes = 18;
    const uint32_t dataBytes = kUnknownRate * 2;
    const uint32_t headerBytes = 12 + 8 + formatBytes + 8;
    std::vector<uint8_t> file(headerBytes + dataBytes, 0x80);
    size_t at = 0;
    // Each call moves the write position on, so the order of the calls is the file's layout.
    auto put = [&](const void* data, size_t size) {
        std::memcpy(file.data() + at, data, size);
        at += size;
    };
    const uint32_t riffBytes = headerBytes - 8 + dataBytes;
    put("RIFF", 4);
    put(&riffBytes, 4);
    put("WAVEfmt ", 8);
    put(&formatBytes, 4);
    put(&wave, formatBytes);
    put("data", 4);
    put(&dataBytes, 4);
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handle, file.data(), static_cast<DWORD>(file.size()), &written, NULL));
    CloseHandle(handle);
}

void MakeMedia(PlayMedia& media)
{
    RegisterModules();
    ComApartment com{COINIT_APARTMENTTHREADED};
    // Static, because tests open these files by path long after this function has returned.
    static TempPath recording(L"play-recording.avi");
    static TempPath unknownVideo(L"play-zzzz.avi");
    static TempPath unknownSound(L"play-unknown-sound.avi");
    static TempPath unknownWav(L"play-unknown.wav");
    static TempPath recordingAsf(L"play-recording.asf");
    RecordWithCaptureControl(media, recording);
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(recording.Path(), avi));
    ASSERT_EQ(avi.streams.size(), 2u);
    const ParsedStream& video = avi.streams[0];
    media.frames = static_cast<long>(video.walked.size());
    media.frameSeconds = static_cast<double>(video.scale) / video.rate;
    std::vector<TestSample> pictures;
    ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
    const std::vector<int> pictureSteps =
        PictureSteps(pictures, static_cast<long>(avi.width), static_cast<long>(avi.height));
    // Only chunks with data have a decoded picture; an empty one repeats the step before it. Sizes
    // 900, 0, 850 with picture steps 4, 6 give 4, 4, 6. Frames before the first picture get -1.
    size_t picture = 0;
    int step = -1;
    for (const ParsedChunkRef& chunk : video.walked)
    {
        if (chunk.size > 0 && picture < pictureSteps.size())
        {
            step = pictureSteps[picture++];
        }
        media.frameSteps.push_back(step);
        if (chunk.size > 0)
        {
            media.pictureSeconds = static_cast<double>(media.frameSteps.size()) * media.frameSeconds;
        }
    }
    const ParsedStream& sound = avi.streams[1];
    WAVEFORMATEX wave = {};
    ASSERT_GE(sound.format.size(), 16u);
    // The first 16 bytes hold the byte rate needed below, whatever codec data follows them.
    std::memcpy(&wave, sound.format.data(), 16);
    uint64_t soundBytes = 0;
    for (const ParsedChunkRef& chunk : sound.walked)
    {
        soundBytes += chunk.size;
    }
    // 60 frames of 0.05 s last 3.0 s; 31000 sound bytes at 10000 a second last 3.1 s, so the
    // length is 3.1.
    media.seconds = std::max(media.frames * media.frameSeconds, static_cast<double>(soundBytes) / wave.nAvgBytesPerSec);
    media.riffChunks = avi.riffTypes.size();

    ComPtr<IBaseFilter> asfMux;
    ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAsfMux::CreateInstance, asfMux));
    ASSERT_HRESULT_SUCCEEDED(RecordPlans(asfMux.Get(), {RecordedPicturePlan(avi)}, recordingAsf.Path()));
    media.recordingAsf = recordingAsf.Path();
    ASSERT_HRESULT_SUCCEEDED(RecordAvi({ZzzzPlan(50)}, unknownVideo.Path()));
    media.unknownVideo = unknownVideo.Path();
    // Ten blocks a second, rounded down: 3.05 s gives 30 blocks, so the sound never outlasts the
    // recording.
    const int blocks = static_cast<int>(media.seconds * 10);
    ASSERT_HRESULT_SUCCEEDED(RecordAvi({RecordedPicturePlan(avi), UnknownSoundPlan(blocks)}, unknownSound.Path()));
    media.unknownSound = unknownSound.Path();
    WriteUnknownWav(unknownWav.Path());
    media.unknownWav = unknownWav.Path();
}

} // namespace

const PlayMedia& Media()
{
    static PlayMedia media;
    static bool made = false;
    if (!made)
    {
        // Set before the work, so a failed making is not repeated by each later test; they get
        // what was filled in.
        made = true;
        MakeMedia(media);
    }
    return media;
}

ComPtr<IVexoraPlayControl> CreatePlayControl(const CLSID& clsid)
{
    // The older class is asked for its own interface, yet called through the same pointer type, so
    // both interfaces must keep the same method order.
    const IID& iid = clsid == CLSID_VexoraPlay ? IID_IVexoraPlayControl : IID_IVexoraPlayControlLegacy;
    ComPtr<IVexoraPlayControl> control;
    EXPECT_HRESULT_SUCCEEDED(
        CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(control.Receive())));
    return control;
}

HRESULT OpenSource(IVexoraPlayControl* pControl, const std::wstring& source)
{
    BSTR text = SysAllocString(source.c_str());
    const HRESULT hr = pControl->put_Source(text);
    SysFreeString(text);
    return hr;
}

long PlayState(IVexoraPlayControl* pControl)
{
    long state = -1;
    EXPECT_HRESULT_SUCCEEDED(pControl->get_State(&state));
    return state;
}

double PlayPosition(IVexoraPlayControl* pControl)
{
    double seconds = -1.0;
    EXPECT_HRESULT_SUCCEEDED(pControl->get_Position(&seconds));
    return seconds;
}

std::vector<LPARAM> ValuesOf(const NotificationSink& sink, WPARAM code)
{
    std::vector<LPARAM> values;
    for (const Notification& n : sink.Received())
    {
        if (n.code == code)
        {
            values.push_back(n.value);
        }
    }
    return values;
}

namespace {

// Seeks, then polls until the window shows a step other than `before`, since the old picture may
// still be there. The target must therefore show a different step, or the wait runs out. After a
// timeout the last step read is returned.
int ShownStepAt(IVexoraPlayControl* pControl, const VideoHost& host, double seconds, int before, bool held)
{
    EXPECT_HRESULT_SUCCEEDED(pControl->put_Position(seconds));
    int step = -1;
    EXPECT_TRUE(WaitUntil(
        [&] {
            step = AnimationWindow::StepShownBy(host.Window());
            return step >= 0 && step != before;
        },
        kPlayWaitMs, true));
    if (held)
    {
        PumpMessagesFor(300);
        EXPECT_EQ(AnimationWindow::StepShownBy(host.Window()), step);
    }
    return step;
}

} // namespace

// The control must already be paused with its window set. Each step found is the `before` of the
// next seek, so the order of the seeks matters.
PausedSeekSteps SeekPaused(IVexoraPlayControl* pControl, const VideoHost& host, bool held)
{
    PausedSeekSteps steps;
    int first = -1;
    if (!WaitUntil([&] { return (first = AnimationWindow::StepShownBy(host.Window())) >= 0; }, kPlayWaitMs, true))
    {
        ADD_FAILURE() << "the paused control shows no picture of the animation";
        return steps;
    }
    steps.first = first;
    steps.later = ShownStepAt(pControl, host, 1.5, steps.first, held);
    steps.back = ShownStepAt(pControl, host, 0.5, steps.later, held);
    return steps;
}

int RecordedStepAt(double seconds)
{
    const PlayMedia& media = Media();
    // Rounds to the nearest frame: 1.5 s at 0.05 s a frame is frame 30. Without a frame time, as
    // when the media could not be made, the index is -1 and so is the result.
    const long long frame = media.frameSeconds > 0 ? std::llround(seconds / media.frameSeconds) : -1;
    return frame >= 0 && frame < static_cast<long long>(media.frameSteps.size()) ? media.frameSteps[frame] : -1;
}

VideoHost::VideoHost(int left, int top, int width, int height)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"VexoraPlayTestHost";
    // A second host in the same program finds the class already registered; creating the window
    // needs only the name, so the result is not looked at.
    RegisterClassW(&wc);
    // A popup without borders has a client area of exactly the given size, which the picture
    // layout tests count on. Clipping children keeps the black background from being painted over
    // the picture's window.
    m_window = CreateWindowExW(0, wc.lpszClassName, L"Video", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, left, top, width,
                               height, NULL, NULL, wc.hInstance, NULL);
    PumpMessages();
}

VideoHost::~VideoHost()
{
    // Destroys child windows too. The tests declare their control after the host, so it is
    // released first.
    DestroyWindow(m_window);
}
