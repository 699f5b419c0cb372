/*
 * Turns an ASF stream's samples into AVI-style chunks and timing. The type is set only once the
 * stream has passed its checks, so the early return leaves it unset.
 */
#include "AsfStreamDescription.h"

#include <algorithm>

namespace {

const uint32_t kVideoType = 0x73646976; // 'vids'
const uint32_t kAudioType = 0x73647561; // 'auds'
const uint64_t kSingleFrameTime = 333333;
const uint32_t kTimeUnitsPerSecond = 10000000;

} // namespace

AviStream DescribeAsfStream(const AsfStream& stream)
{
    AviStream described;
    described.format = stream.format;
    for (const AsfSample& sample : stream.samples)
    {
        // A sample without fragments keeps its place in the list, at position 0.
        described.chunks.push_back(
            {sample.fragments.empty() ? 0 : sample.fragments.front().position, sample.size, sample.key});
    }
    if (stream.kind == AsfStreamKind::Audio)
    {
        described.type = kAudioType;
        return described;
    }
    const std::vector<AsfSample>& samples = stream.samples;
    // Checked before the subtraction below, whose unsigned result would otherwise wrap to a huge
    // span.
    if (!samples.empty() && samples.back().time < samples.front().time)
    {
        // Times running backwards give no frame interval: the stream is described as none the
        // toolkit offers.
        return described;
    }
    described.type = kVideoType;
    // Samples at 0, 400000 and 800000 span 800000 over two intervals, giving 400000.
    const uint64_t span = samples.size() > 1 ? samples.back().time - samples.front().time : 0;
    const uint64_t frameTime = span > 0 ? span / (samples.size() - 1) : kSingleFrameTime;
    described.scale = static_cast<uint32_t>(std::min<uint64_t>(frameTime, 0xFFFFFFFFu));
    described.rate = kTimeUnitsPerSecond;
    return described;
}
