#include "KnownRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "CAcmCompressor.h"
#include "CAsfMux.h"
#include "CAviMux.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CWavWriter.h"
#include "CaptureTestSupport.h"
#include "KscrEncoderFilter.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"
#include "ToneTools.h"

namespace {

const REFERENCE_TIME kFrameTime = static_cast<REFERENCE_TIME>(kKnownFrameSeconds * 10000000.0);
// 8-bit mono at 8000 Hz: a picture's time of sound is a whole number of bytes.
const DWORD kSoundRate = 8000;
const long kSoundBytesPerFrame = static_cast<long>(kSoundRate * kKnownFrameSeconds);
// A picture's colours by seed, as 0xRRGGBB: the ground, then the bar that moves.
const DWORD kGrounds[] = {0x204080, 0x806020, 0x208040, 0x602080};
const DWORD kBars[] = {0xE0E0E0, 0x101010, 0xF0C020, 0x20C0F0};

// Picture n of the seed: the seed's ground, a bar an eighth as wide that steps along with n, and n
// itself as the grey of a block in the top left corner, so that no two pictures of a recording
// agree.
DWORD PictureColour(SIZE size, int seed, int n, LONG x, LONG y)
{
    const LONG barWidth = std::max<LONG>(1, size.cx / 8);
    const LONG barLeft = (n % 8) * barWidth;
    const LONG block = std::max<LONG>(1, size.cx / 16);
    if (x < block && y < block)
    {
        const BYTE grey = static_cast<BYTE>(n * 11 + seed * 53);
        return grey | (grey << 8) | (grey << 16);
    }
    return x >= barLeft && x < barLeft + barWidth ? kBars[seed % 4] : kGrounds[seed % 4];
}

void PutPixel(BYTE* pixel, DWORD colour)
{
    pixel[0] = static_cast<BYTE>(colour);
    pixel[1] = static_cast<BYTE>(colour >> 8);
    pixel[2] = static_cast<BYTE>(colour >> 16);
}

// Picture n of the seed in 24-bit rows from the bottom (KnownPictureColour).
long FillPicture(BYTE* data, SIZE size, int seed, int n)
{
    const long stride = (size.cx * 3 + 3) & ~3L;
    for (LONG row = 0; row < size.cy; ++row)
    {
        BYTE* line = data + static_cast<size_t>(row) * stride;
        const LONG y = size.cy - 1 - row;
        for (LONG x = 0; x < size.cx; ++x)
            PutPixel(line + static_cast<size_t>(x) * 3, PictureColour(size, seed, n, x, y));
    }
    return stride * size.cy;
}

TestStreamPlan PicturePlan(const KnownRecording& recording)
{
    std::vector<int> shown;
    for (int n = 0; n < recording.frames; ++n)
        if (std::find(recording.dropped.begin(), recording.dropped.end(), n) == recording.dropped.end())
            shown.push_back(n);
    TestStreamPlan plan;
    MakeVideoType(&plan.type, MEDIASUBTYPE_RGB24, 24, BI_RGB, recording.size.cx, recording.size.cy, kFrameTime);
    plan.samples = static_cast<int>(shown.size());
    plan.bufferSize = static_cast<long>(plan.type.GetSampleSize());
    const SIZE size = recording.size;
    const int seed = recording.seed;
    plan.fill = [size, seed, shown](int k, BYTE* data, long) { return FillPicture(data, size, seed, shown[k]); };
    plan.start = [shown](int k) { return shown[k] * kFrameTime; };
    plan.stop = [shown](int k) { return (shown[k] + 1) * kFrameTime; };
    return plan;
}

// A picture's time of sound per sample, as long as the pictures together: 8-bit, or 16-bit for
// the IMA ADPCM coder, which takes no other.
TestStreamPlan SoundPlan(const KnownRecording& recording)
{
    TestStreamPlan plan;
    const WORD bytesPerSample = recording.imaAdpcmSound ? 2 : 1;
    MakePcmType(&plan.type, kSoundRate, 1, static_cast<WORD>(8 * bytesPerSample));
    plan.samples = recording.frames;
    plan.bufferSize = kSoundBytesPerFrame * bytesPerSample;
    const int seed = recording.seed;
    plan.fill = [seed, bytesPerSample](int n, BYTE* data, long) {
        for (long i = 0; i < kSoundBytesPerFrame; ++i)
        {
            const int level = ((i * (seed + 3) + n * 7) % 64) - 32;
            if (bytesPerSample == 1)
            {
                data[i] = static_cast<BYTE>(0x80 + level);
            }
            else
            {
                const int16_t sample = static_cast<int16_t>(level * 256);
                data[2 * i] = static_cast<BYTE>(sample & 0xFF);
                data[2 * i + 1] = static_cast<BYTE>((sample >> 8) & 0xFF);
            }
        }
        return kSoundBytesPerFrame * bytesPerSample;
    };
    plan.start = [](int n) { return n * kFrameTime; };
    plan.stop = [](int n) { return (n + 1) * kFrameTime; };
    return plan;
}

bool IsAsfPath(const std::wstring& path)
{
    const size_t dot = path.rfind(L'.');
    return dot != std::wstring::npos && _wcsicmp(path.c_str() + dot, L".asf") == 0;
}

// The AVI mux, holding chunks back until they go in time order: the same bytes however the
// sources' threads run. The pictures, connected first, end with the recording's last frame,
// dropped or not.
HRESULT MakeAviMux(const KnownRecording& recording, ComPtr<IBaseFilter>& mux)
{
    HRESULT hr = CreateFilter(CAviMux::CreateInstance, mux);
    ComPtr<IConfigInterleaving> interleaving;
    if (SUCCEEDED(hr))
        hr = mux.As(IID_IConfigInterleaving, interleaving);
    const REFERENCE_TIME window = (recording.frames + 1) * kFrameTime;
    if (SUCCEEDED(hr))
        hr = interleaving->put_Mode(INTERLEAVE_FULL);
    if (SUCCEEDED(hr))
        hr = interleaving->put_Interleaving(&window, nullptr);
    if (SUCCEEDED(hr))
        static_cast<CAviMux*>(static_cast<CBaseFilter*>(mux.Get()))->SetStreamEnd(0, recording.frames * kFrameTime);
    return hr;
}

HRESULT WriteRecording(const std::wstring& path, const KnownRecording& recording)
{
    ComPtr<IBaseFilter> mux;
    HRESULT hr = IsAsfPath(path) ? CreateFilter(CAsfMux::CreateInstance, mux) : MakeAviMux(recording, mux);
    ComPtr<IFileSinkFilter> sink;
    if (SUCCEEDED(hr))
        hr = mux.As(IID_IFileSinkFilter, sink);
    if (SUCCEEDED(hr))
        hr = sink->SetFileName(path.c_str(), nullptr);
    CTestGraph graph;
    ComPtr<IBaseFilter> pictures;
    ComPtr<IBaseFilter> encoder;
    if (SUCCEEDED(hr))
        hr = graph.Add(mux.Get(), L"mux");
    if (SUCCEEDED(hr))
        hr = CTestPushSource::Create(PicturePlan(recording), pictures.Receive());
    if (SUCCEEDED(hr))
        hr = CreateKscrEncoder(encoder);
    if (SUCCEEDED(hr))
        hr = graph.Add(pictures.Get(), L"pictures");
    if (SUCCEEDED(hr))
        hr = graph.Add(encoder.Get(), L"encoder");
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(pictures.Get(), encoder.Get());
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(encoder.Get(), mux.Get());
    ComPtr<IBaseFilter> sound;
    ComPtr<IBaseFilter> coder;
    if (SUCCEEDED(hr) && recording.withSound)
    {
        hr = CTestPushSource::Create(SoundPlan(recording), sound.Receive());
        if (SUCCEEDED(hr))
            hr = graph.Add(sound.Get(), L"sound");
        // The toolkit's ACM compressor codes IMA ADPCM unless told another format.
        if (SUCCEEDED(hr) && recording.imaAdpcmSound)
            hr = CreateFilter(CAcmCompressor::CreateInstance, coder);
        if (SUCCEEDED(hr) && coder)
            hr = graph.Add(coder.Get(), L"sound coder");
        if (SUCCEEDED(hr) && coder)
            hr = graph.ConnectDirect(sound.Get(), coder.Get());
        if (SUCCEEDED(hr))
            hr = graph.ConnectDirect(coder ? coder.Get() : sound.Get(), mux.Get());
    }
    if (SUCCEEDED(hr))
        hr = graph.RunToCompletion(60000);
    return hr;
}

const DWORD kNarrationRate = 22050;
const int kNarrationAmplitude = 8000;

HRESULT WriteNarration(const std::wstring& path, double seconds, double hz)
{
    const std::vector<int16_t> tone =
        MakeTone(hz, kNarrationAmplitude, kNarrationRate, static_cast<size_t>(seconds * kNarrationRate));
    ComPtr<IBaseFilter> writer;
    HRESULT hr = CreateFilter(CWavWriter::CreateInstance, writer);
    ComPtr<IFileSinkFilter> sink;
    if (SUCCEEDED(hr))
        hr = writer.As(IID_IFileSinkFilter, sink);
    if (SUCCEEDED(hr))
        hr = sink->SetFileName(path.c_str(), nullptr);
    CTestGraph graph;
    ComPtr<IBaseFilter> sound;
    if (SUCCEEDED(hr))
        hr = graph.Add(writer.Get(), L"writer");
    if (SUCCEEDED(hr))
        hr = CTestPushSource::Create(TonePlan(tone, kNarrationRate, kNarrationRate / 10), sound.Receive());
    if (SUCCEEDED(hr))
        hr = graph.Add(sound.Get(), L"sound");
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(sound.Get(), writer.Get());
    if (SUCCEEDED(hr))
        hr = graph.RunToCompletion(60000);
    return hr;
}

} // namespace

bool WriteKnownNarration(const std::wstring& path, double seconds, double hz)
{
    RegisterModules();
    const HRESULT hr = WriteNarration(path, seconds, hz);
    EXPECT_HRESULT_SUCCEEDED(hr) << seconds << " s of " << hz << " Hz";
    return SUCCEEDED(hr);
}

DWORD KnownPictureColour(const KnownRecording& recording, int n, LONG x, LONG y)
{
    return PictureColour(recording.size, recording.seed, n, x, y);
}

bool WriteKnownRecording(const std::wstring& path, const KnownRecording& recording)
{
    RegisterModules();
    const HRESULT hr = WriteRecording(path, recording);
    EXPECT_HRESULT_SUCCEEDED(hr) << recording.size.cx << "x" << recording.size.cy << " seed " << recording.seed;
    return SUCCEEDED(hr);
}
