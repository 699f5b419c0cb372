/*
 * Defines class ids and builds the numbered test frames. NumberedFrames describes a stream whose
 * fill function writes the frame number into the first bytes, and FrameNumber reads it back from a
 * recorded sample.
 */
#include "TestIds.h"

#include <algorithm>
#include <cstring>

#include "TestMediaTypes.h"

const CLSID CLSID_TestDynamicTransform = {0x8D3A0002, 0x5E7B, 0x4C1A, {0x9F, 0x00, 0x4B, 0x6F, 0x5A, 0x7E, 0x00, 0x01}};
const CLSID CLSID_TestSink = {0x8D3A0003, 0x5E7B, 0x4C1A, {0x9F, 0x00, 0x4B, 0x6F, 0x5A, 0x7E, 0x00, 0x01}};
const CLSID CLSID_TestCopyTransform = {0x8D3A0004, 0x5E7B, 0x4C1A, {0x9F, 0x00, 0x4B, 0x6F, 0x5A, 0x7E, 0x00, 0x01}};

HRESULT MakeTestVideoType(CMediaType* pmt, const GUID& subtype, WORD bitCount)
{
    return MakeVideoType(pmt, subtype, bitCount, BI_RGB, TEST_WIDTH, TEST_HEIGHT, TEST_FRAME_TIME);
}

TestStreamPlan NumberedFrames(int frames, bool realTime)
{
    TestStreamPlan plan;
    MakeTestVideoType(&plan.type, MEDIASUBTYPE_RGB24, 24);
    plan.samples = frames;
    plan.bufferSize = static_cast<long>(plan.type.GetSampleSize());
    const long bytes = plan.bufferSize;
    // The size is captured by value because the function outlives this call inside the returned
    // plan. The buffer must hold at least the frame number, which is copied without a check.
    plan.fill = [bytes](int n, BYTE* data, long capacity) {
        const LONG frame = n;
        const long length = std::min(bytes, capacity);
        std::memset(data, 0, length);
        std::memcpy(data, &frame, sizeof(frame));
        return length;
    };
    plan.sync = [](int n) { return n % 3 == 0; };
    plan.start = [](int n) { return n * TEST_FRAME_TIME; };
    // A frame stops where the next one starts: frame 2 runs from 2 to 3 x TEST_FRAME_TIME.
    plan.stop = [](int n) { return (n + 1) * TEST_FRAME_TIME; };
    plan.seekable = true;
    plan.realTime = realTime;
    return plan;
}

LONG FrameNumber(const TestSample& sample)
{
    // Stays -1 for a sample too short to hold a number, which no numbered frame uses.
    LONG frame = -1;
    if (sample.data.size() >= sizeof(frame))
    {
        std::memcpy(&frame, sample.data.data(), sizeof(frame));
    }
    return frame;
}
