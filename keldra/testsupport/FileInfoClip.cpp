#include "FileInfoClip.h"

#include <algorithm>
#include <cstring>

#include "CaptureTestSupport.h"
#include "TestAviParser.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};

template <class T>
T Field(const std::vector<uint8_t>& format, size_t offset)
{
    T value = T();
    if (offset + sizeof(T) <= format.size())
        std::memcpy(&value, format.data() + offset, sizeof(T));
    return value;
}

double StreamBytes(const ParsedStream& stream)
{
    double bytes = 0;
    for (const ParsedChunkRef& chunk : stream.indexed)
        bytes += chunk.size;
    return bytes;
}

} // namespace

bool RecordClipWithSound(const std::wstring& path, SoundClipFacts& facts)
{
    facts.capturedFrames = RecordAnimation({kRegion, kImaAdpcmMoniker, 3.0, 0}, path);
    ParsedAvi avi;
    EXPECT_TRUE(ParseAviFile(path, avi));
    EXPECT_EQ(2u, avi.streams.size());
    if (::testing::Test::HasFailure() || avi.streams.size() != 2)
        return false;
    const ParsedStream& video = avi.streams[0];
    const ParsedStream& audio = avi.streams[1];
    facts.indexedFrames = static_cast<long>(video.indexed.size());
    facts.framesWithData = static_cast<long>(
        std::count_if(video.indexed.begin(), video.indexed.end(), [](const ParsedChunkRef& c) { return c.size > 0; }));
    // BITMAPINFOHEADER: width at 4, height at 8, bit count at 14.
    facts.width = Field<int32_t>(video.format, 4);
    facts.height = std::abs(Field<int32_t>(video.format, 8));
    facts.bitsPerPixel = Field<uint16_t>(video.format, 14);
    facts.framesPerSecond = video.scale == 0 ? 0 : static_cast<double>(video.rate) / video.scale;
    // WAVEFORMATEX: channels at 2, rate at 4, average bytes at 8, bits at 14.
    facts.channels = Field<uint16_t>(audio.format, 2);
    facts.samplesPerSecond = static_cast<long>(Field<uint32_t>(audio.format, 4));
    facts.audioBytesPerSecond = static_cast<long>(Field<uint32_t>(audio.format, 8));
    facts.bitsPerSample = Field<uint16_t>(audio.format, 14);
    const double videoSeconds =
        video.rate == 0 ? 0 : static_cast<double>(facts.indexedFrames) * video.scale / video.rate;
    const double audioSeconds = facts.audioBytesPerSecond == 0 ? 0 : StreamBytes(audio) / facts.audioBytesPerSecond;
    facts.seconds = std::max(videoSeconds, audioSeconds);
    facts.videoBitsPerSecond = videoSeconds <= 0 ? 0 : static_cast<long>(StreamBytes(video) * 8.0 / videoSeconds);
    return true;
}
