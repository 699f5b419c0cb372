#include "NarrationClips.h"

#include <windows.h>

#include <mmreg.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "CaptureTestSupport.h"
#include "TestAviParser.h"
#include "ToneTools.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};
const DWORD kToneRate = 22050;
const int kToneAmplitude = 8000;
// Far longer than any narration of a test: the tone plays until the narration is recorded.
const size_t kToneFrames = kToneRate * 60;

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

} // namespace

bool RecordVideoClip(const std::wstring& path, double seconds, bool withSound)
{
    RecordAnimation({kRegion, withSound ? kImaAdpcmMoniker : L"", seconds, 0}, path);
    return !::testing::Test::HasFailure();
}

bool RecordToneNarration(const std::wstring& path, double seconds, double hz)
{
    RegisterModules();
    const PlayingTone tone(hz);
    EXPECT_TRUE(tone.Playing());
    RecordNarration(std::wstring(), seconds, path);
    return !::testing::Test::HasFailure();
}

bool SelectNarrationDevice(IVexoraCapture* control)
{
    RefPtr<IVexoraDeviceList> list;
    EXPECT_HRESULT_SUCCEEDED(control->get_AudioDevices(list.Receive()));
    const std::wstring monitor = list ? NameWithFriendlyText(list.Get(), L"Monitor of Null") : std::wstring();
    EXPECT_FALSE(monitor.empty()) << "the session has no null sink monitor";
    if (!monitor.empty())
    {
        EXPECT_HRESULT_SUCCEEDED(SelectByName(list.Get(), monitor));
    }
    // No compressor: the narration is plain PCM.
    EXPECT_HRESULT_SUCCEEDED(control->get_AudioCompressors(list.Receive()));
    if (list)
    {
        EXPECT_HRESULT_SUCCEEDED(SelectByName(list.Get(), std::wstring()));
    }
    return !::testing::Test::HasFailure();
}

struct PlayingTone::Player
{
    explicit Player(double hz) : tone(MakeTone(hz, kToneAmplitude, kToneRate, kToneFrames), kToneRate) {}
    TonePlayer tone;
};

PlayingTone::PlayingTone(double hz) : m_player(new Player(hz))
{
}

PlayingTone::~PlayingTone() = default;

bool PlayingTone::Playing() const
{
    return m_player->tone.Playing();
}

std::vector<ClipStream> ReadClipStreams(const std::wstring& path)
{
    ParsedAvi avi;
    std::vector<ClipStream> streams;
    if (!ParseAviFile(path, avi) || !avi.faults.empty())
    {
        ADD_FAILURE() << "the file does not parse as AVI" << (avi.faults.empty() ? "" : ": " + avi.faults.front());
        return streams;
    }
    for (const ParsedStream& parsed : avi.streams)
    {
        ClipStream stream;
        stream.type = parsed.type;
        stream.format = parsed.format;
        const std::vector<ParsedChunkRef>& chunks = parsed.indexed.empty() ? parsed.walked : parsed.indexed;
        for (const ParsedChunkRef& chunk : chunks)
        {
            const auto from = avi.bytes.begin() + static_cast<std::ptrdiff_t>(chunk.dataOffset);
            stream.chunks.emplace_back(from, from + chunk.size);
        }
        streams.push_back(stream);
    }
    return streams;
}

ClipSound ReadWavSound(const std::wstring& path)
{
    const std::vector<uint8_t> bytes = FileBytes(path);
    ClipSound sound;
    // RIFF, its size and WAVE, then the chunks.
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const uint32_t id = Le32(bytes, at);
        const size_t size = Le32(bytes, at + 4);
        const size_t end = std::min(bytes.size(), at + 8 + size);
        std::vector<uint8_t> body(bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(end));
        if (id == Fourcc("fmt "))
            sound.format = body;
        else if (id == Fourcc("data"))
            sound.data = body;
        at = at + 8 + size + (size & 1);
    }
    return sound;
}

double ToneFrequency(const std::vector<uint8_t>& format, const std::vector<uint8_t>& data)
{
    if (format.size() < sizeof(PCMWAVEFORMAT))
        return 0;
    PCMWAVEFORMAT pcm;
    std::copy_n(format.begin(), sizeof(pcm), reinterpret_cast<uint8_t*>(&pcm));
    if (pcm.wf.wFormatTag != WAVE_FORMAT_PCM || pcm.wBitsPerSample != 16 || pcm.wf.nChannels == 0)
        return 0;
    std::vector<int16_t> first;
    for (size_t at = 0; at + pcm.wf.nBlockAlign <= data.size(); at += pcm.wf.nBlockAlign)
        first.push_back(static_cast<int16_t>(data[at] | (data[at + 1] << 8)));
    // The sound server drops out now and then under load, and the monitor starts late: the tone
    // is measured in each stretch of at least a tenth of a second that holds it without a gap (every
    // 5 ms of it reaches the tone's level), wherever the stretch begins, from its median cycle,
    // which drop-outs shorter than 5 ms leave alone.
    const size_t shortest = pcm.wf.nSamplesPerSec / 10;
    std::vector<double> hz;
    for (const SampleStretch& stretch : StretchesWithoutGap(first, pcm.wf.nSamplesPerSec, kToneAmplitude * 3 / 8))
    {
        if (stretch.end - stretch.first >= shortest)
            hz.push_back(MedianCycleHz(std::vector<int16_t>(first.begin() + static_cast<std::ptrdiff_t>(stretch.first),
                                                            first.begin() + static_cast<std::ptrdiff_t>(stretch.end)),
                                       pcm.wf.nSamplesPerSec));
    }
    if (hz.empty())
        return 0;
    std::sort(hz.begin(), hz.end());
    return hz[hz.size() / 2];
}

int CopyCutInAVideoChunk(const std::wstring& from, const std::wstring& to)
{
    ParsedAvi avi;
    if (!ParseAviFile(from, avi) || avi.streams.empty() || avi.streams[0].walked.size() < 4)
    {
        ADD_FAILURE() << "the recording does not parse or holds too few frames";
        return -1;
    }
    const std::vector<ParsedChunkRef>& frames = avi.streams[0].walked;
    const ParsedChunkRef& cut = frames[frames.size() / 2];
    const size_t end = static_cast<size_t>(cut.dataOffset) + cut.size / 2;
    std::ofstream out(to.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(avi.bytes.data()), static_cast<std::streamsize>(end));
    EXPECT_TRUE(out.good());
    return static_cast<int>(frames.size() / 2);
}

std::vector<uint8_t> FileBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
