// The codec's debugger trace: written line for line while a listener runs,
// not even formatted while nobody listens.
#include "ScrCodec.h"
#include "ScrPlatform.h"
#include "ScrTestFrames.h"
#include "ScrTestPicture.h"

#if defined(_WIN32)
#include "ScrDebugOutputListener.h"
#endif

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr int32_t kWidth = 16;
constexpr int32_t kHeight = 8;

// Two frames: a shaded key frame, then a difference frame whose only change
// is a bar one pixel wide over rows 0 to 2.
struct TwoFrames
{
    ScrTestPicture first{kWidth, kHeight};
    ScrTestPicture second{kWidth, kHeight};

    TwoFrames()
    {
        for (int32_t row = 0; row < kHeight; ++row)
            for (int32_t column = 0; column < kWidth; ++column)
                first.SetPixel(column, row, static_cast<uint8_t>(row * 16), 0x80, static_cast<uint8_t>(column * 8));
        second = first;
        for (int32_t row = 0; row < 3; ++row)
            second.Row(row)[2 * 3] ^= 0xFF;
    }
};

// Codes and decodes the two frames; the objects are gone on return.
void EncodeAndDecode(const TwoFrames& frames, const void** encoderAt, const void** decoderAt, uint64_t* formatted)
{
    std::vector<ScrEncoded> coded;
    {
        CScrCodec encoder;
        *encoderAt = &encoder;
        ASSERT_EQ(encoder.ScrInitEncoder(kWidth, kHeight, 24), 1);
        ASSERT_EQ(encoder.ScrStartEncoding(), 1);
        coded.push_back(EncodeFrame(encoder, frames.first));
        coded.push_back(EncodeFrame(encoder, frames.second));
        ASSERT_EQ(encoder.ScrStopEncoding(), 1);
        formatted[0] = encoder.Tracer().FormattedLines();
    }
    ASSERT_EQ(coded[0].keyFrame, 1);
    ASSERT_EQ(coded[1].keyFrame, 0);
    ASSERT_EQ(FrameEntries(coded[1].frame).size(), 1u);
    CScrCodec decoder;
    *decoderAt = &decoder;
    ASSERT_EQ(decoder.ScrInitDecoder(kWidth, kHeight, 24), 1);
    ASSERT_EQ(decoder.ScrStartDecoding(), 1);
    ScrTestPicture output(kWidth, kHeight);
    ASSERT_EQ(DecodeFrame(decoder, coded[0].frame, SCR_DECODE_KEYFRAME, &output), 0);
    ASSERT_EQ(DecodeFrame(decoder, coded[1].frame, 0, &output), 0);
    EXPECT_TRUE(SamePixels(frames.second, output.bytes.data()));
    ASSERT_EQ(decoder.ScrStopDecoding(), 1);
    formatted[1] = decoder.Tracer().FormattedLines();
}

TEST(ScrTrace, NothingIsFormattedWhileNobodyListens)
{
    ASSERT_FALSE(ScrTraceListened()) << "a debugger or debug-output listener is running";
    const TwoFrames frames;
    const void* encoder = nullptr;
    const void* decoder = nullptr;
    uint64_t formatted[2] = {1, 1};
    EncodeAndDecode(frames, &encoder, &decoder, formatted);
    EXPECT_EQ(formatted[0], 0u);
    EXPECT_EQ(formatted[1], 0u);
}

#if defined(_WIN32)
std::string TraceLine(const void* instance, const char* function)
{
    char line[128];
    ScrFormatTrace(line, sizeof(line), instance, function);
    return line;
}

TEST(ScrTrace, ListenerReceivesEveryLineInOrder)
{
    CScrDebugOutputListener listener;
    ASSERT_TRUE(listener.Listening()) << "another debug-output listener owns the buffer";
    ASSERT_TRUE(ScrTraceListened());
    const TwoFrames frames;
    const void* encoder = nullptr;
    const void* decoder = nullptr;
    uint64_t formatted[2] = {};
    EncodeAndDecode(frames, &encoder, &decoder, formatted);
    const std::vector<std::string> received = listener.Stop();

    // The bar's three rows are pushed one segment each: the first by the
    // row scan, the others by the fill from the row above.
    const char* const encoding[] = {"constructor", "ScrInitEncoder", "ScrStartEncoding",
                                    // key frame
                                    "ScrEncode", "ScrSetKeyFrameBuffer", "CompressRect",
                                    // difference frame
                                    "ScrEncode", "FindBufferDifferences", "FindDifferentRectangles", "FindBitmapRects",
                                    "AddSegment", "GetBoundingRect", "AddLineSegments", "AddSegment", "AddLineSegments",
                                    "AddLineSegments", "AddSegment", "AddLineSegments", "AddLineSegments",
                                    "CompressBuffer", "CompressRect", "ScrSetKeyFrameBuffer", "ScrStopEncoding",
                                    "destructor"};
    const char* const decoding[] = {"constructor", "ScrInitDecoder", "ScrStartDecoding", "ScrDecode",
                                    "DecodeRect",  "ScrDecode",      "DecodeRect",       "ScrStopDecoding"};
    std::vector<std::string> expected;
    for (const char* function : encoding)
        expected.push_back(TraceLine(encoder, function));
    for (const char* function : decoding)
        expected.push_back(TraceLine(decoder, function));
    // The decoder's destructor line comes after the counter was read.
    expected.push_back(TraceLine(decoder, "destructor"));
    EXPECT_EQ(received, expected);
    size_t segments = 0;
    for (const std::string& line : received)
        segments += line == TraceLine(encoder, "AddSegment") ? 1 : 0;
    EXPECT_EQ(segments, 3u);
    // The encoder's counter was read before its destructor's line.
    EXPECT_EQ(formatted[0], std::size(encoding) - 1);
    EXPECT_EQ(formatted[1], std::size(decoding));
}
#endif
} // namespace
