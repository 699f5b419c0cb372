// The AVI mux through real graphs, read back by the independent RIFF parser.
#include <gtest/gtest.h>

#include <algorithm>

#include "AviTestPlans.h"
#include "CAviFileWriter.h"
#include "CAviMux.h"
#include "ComApartment.h"
#include "TempPath.h"
#include "ScopedEnvironment.h"

namespace {

struct SplitCase
{
    const wchar_t* split;
    uint64_t splitBytes;
    size_t minRiffs;
};

TEST(AviMux, WritesOpenDmlIndexesAcrossRiffChunks)
{
    ComApartment com;
    const SplitCase cases[] = {
        {NULL, CAviFileWriter::kDefaultRiffSplitSize, 1},
        {L"16384", 16384, 4},
        {L"6000", 6000, 10},
    };
    const int frames = 120;
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(c.splitBytes);
        ScopedEnvironment env(L"VEXORA_AVI_RIFF_SPLIT_BYTES", c.split);
        TempPath file(L"split.avi");
        ASSERT_HRESULT_SUCCEEDED(RecordAvi({CodedVideoPlan(frames)}, file.Path()));
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(file.Path(), avi));
        ExpectConsistentAvi(avi, c.splitBytes);
        EXPECT_GE(avi.riffTypes.size(), c.minRiffs);
        if (c.minRiffs == 1)
        {
            EXPECT_EQ(avi.riffTypes.size(), 1u);
        }
        ASSERT_EQ(avi.streams.size(), 1u);
        const ParsedStream& s = avi.streams[0];
        EXPECT_EQ(s.type, Fourcc("vids"));
        EXPECT_EQ(s.handler, kCodedFourcc);
        EXPECT_EQ(s.indexChunkId, Fourcc("00dc"));
        EXPECT_EQ(s.length, static_cast<uint32_t>(frames));
        EXPECT_EQ(static_cast<double>(s.rate) / s.scale, 25.0);
        EXPECT_EQ(avi.microSecPerFrame, 40000u);
        EXPECT_EQ(avi.width, 64u);
        EXPECT_EQ(avi.height, 48u);
        EXPECT_EQ(avi.odmlTotalFrames, static_cast<uint32_t>(frames));
        EXPECT_EQ(avi.totalFrames, avi.firstRiffChunks.size());
        EXPECT_EQ(s.super.size(), avi.riffTypes.size());
        ExpectCodedFrames(avi, 0, frames);
        for (const ParsedChunkRef& c : avi.legacy)
        {
            const int n = static_cast<int>(&c - &avi.legacy[0]);
            EXPECT_EQ(c.key, n % 5 == 0) << n;
        }
        // The file ends where its last RIFF chunk ends.
        EXPECT_EQ(static_cast<uint64_t>(file.Size()), avi.bytes.size());
    }
}

TEST(AviMux, InterleavesVideoAndAudioByMode)
{
    ComApartment com;
    const InterleavingMode modes[] = {INTERLEAVE_CAPTURE, INTERLEAVE_FULL};
    for (InterleavingMode mode : modes)
    {
        SCOPED_TRACE(mode);
        TempPath file(L"av.avi");
        ScopedEnvironment env(L"VEXORA_AVI_RIFF_SPLIT_BYTES", L"20000");
        ASSERT_HRESULT_SUCCEEDED(RecordAvi({CodedVideoPlan(50), PcmPlan(20)}, file.Path(), mode));
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(file.Path(), avi));
        ExpectConsistentAvi(avi, 20000);
        ASSERT_EQ(avi.streams.size(), 2u);
        ExpectCodedFrames(avi, 0, 50);
        const ParsedStream& audio = avi.streams[1];
        EXPECT_EQ(audio.type, Fourcc("auds"));
        EXPECT_EQ(audio.indexChunkId, Fourcc("01wb"));
        EXPECT_EQ(audio.sampleSize, 2u);
        EXPECT_EQ(audio.length, 20u * kPcmSampleBytes / 2);
        EXPECT_EQ(audio.rate / audio.scale, 22050u);
        ASSERT_EQ(audio.indexed.size(), 20u);
        for (size_t k = 0; k < audio.indexed.size(); k++)
        {
            EXPECT_TRUE(audio.indexed[k].key);
            EXPECT_EQ(avi.bytes[audio.indexed[k].dataOffset + 1], static_cast<uint8_t>(k + 3));
        }
        EXPECT_NE(avi.flags & 0x100, 0u);
        if (mode == INTERLEAVE_FULL)
        {
            // Chunks follow each other in time order: each chunk's start (its position in its
            // stream times the stream's chunk duration) is never earlier than the one before.
            std::vector<std::pair<uint64_t, double>> chunks;
            for (size_t k = 0; k < avi.streams[0].walked.size(); k++)
            {
                chunks.emplace_back(avi.streams[0].walked[k].dataOffset, k * 0.04);
            }
            for (size_t k = 0; k < audio.walked.size(); k++)
            {
                chunks.emplace_back(audio.walked[k].dataOffset, k * 0.1);
            }
            std::sort(chunks.begin(), chunks.end());
            for (size_t k = 1; k < chunks.size(); k++)
            {
                EXPECT_GE(chunks[k].second + 1e-9, chunks[k - 1].second) << k;
            }
        }
    }
}

TEST(AviMux, MasterStreamSetsTheOtherStreamsDuration)
{
    ComApartment com;
    struct MasterCase
    {
        LONG master;
        double videoSeconds;
        double audioSeconds;
    };
    // 40 frames at 25 fps last 1.6 s; 20 audio samples of 0.1 s last 2 s.
    const MasterCase cases[] = {{-1, 1.6, 2.0}, {0, 1.6, 1.6}, {1, 2.0, 2.0}};
    for (const MasterCase& c : cases)
    {
        SCOPED_TRACE(c.master);
        TempPath file(L"master.avi");
        ASSERT_HRESULT_SUCCEEDED(
            RecordAvi({CodedVideoPlan(40), PcmPlan(20)}, file.Path(), INTERLEAVE_CAPTURE, c.master));
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(file.Path(), avi));
        ExpectConsistentAvi(avi, CAviFileWriter::kDefaultRiffSplitSize);
        ASSERT_EQ(avi.streams.size(), 2u);
        const ParsedStream& v = avi.streams[0];
        const ParsedStream& a = avi.streams[1];
        EXPECT_NEAR(static_cast<double>(v.length) * v.scale / v.rate, c.videoSeconds, 1e-6);
        EXPECT_NEAR(static_cast<double>(a.length) * a.scale / a.rate, c.audioSeconds, 1e-6);
        EXPECT_NEAR(avi.microSecPerFrame, c.videoSeconds / 40 * 1e6, 1.0);
    }
}

TEST(AviMux, DroppedFramesBecomeEmptyChunks)
{
    ComApartment com;
    TempPath file(L"drops.avi");
    const std::vector<int> slots = {0, 1, 2, 3, 4, 7, 8, 9, 11, 12};
    ASSERT_HRESULT_SUCCEEDED(RecordAvi({CodedVideoPlan(10, slots)}, file.Path()));
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(file.Path(), avi));
    ExpectConsistentAvi(avi, CAviFileWriter::kDefaultRiffSplitSize);
    const ParsedStream& s = avi.streams[0];
    ASSERT_EQ(s.indexed.size(), 13u);
    EXPECT_EQ(s.length, 13u);
    size_t n = 0;
    for (size_t k = 0; k < 13; k++)
    {
        const bool dropped = k == 5 || k == 6 || k == 10;
        if (dropped)
        {
            EXPECT_EQ(s.indexed[k].size, 0u) << k;
            EXPECT_FALSE(s.indexed[k].key) << k;
        }
        else
        {
            EXPECT_EQ(s.indexed[k].size, static_cast<uint32_t>(CodedFrameSize(static_cast<int>(n)))) << k;
            EXPECT_EQ(avi.bytes[s.indexed[k].dataOffset], static_cast<uint8_t>(n)) << k;
            n++;
        }
    }
}

// A video stream given the time it ends (a recording's stop) holds the frames its source did not
// deliver before then as empty chunks, as it holds dropped frames; an end its frames reach
// already, or one given to the sound, changes nothing; the end belongs to the file it was given
// for.
TEST(AviMux, AVideoStreamLastsUntilTheEndItIsGiven)
{
    ComApartment com;
    struct EndCase
    {
        const char* name;
        int stream;
        REFERENCE_TIME end;
        uint32_t videoChunks;
    };
    // Ten frames at 25 fps (0.4 s) beside five samples of sound (0.5 s).
    const EndCase cases[] = {
        {"three frames after the last", 0, 13 * kFrameTime, 13},
        {"where the last frame ends", 0, 10 * kFrameTime, 10},
        {"inside the frames", 0, 6 * kFrameTime, 10},
        {"given to the sound", 1, 13 * kFrameTime, 10},
    };
    for (const EndCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ComPtr<IBaseFilter> filter;
        ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAviMux::CreateInstance, filter));
        CAviMux* mux = static_cast<CAviMux*>(static_cast<CBaseFilter*>(filter.Get()));
        mux->SetStreamEnd(c.stream, c.end);
        for (int file = 0; file < 2; file++)
        {
            SCOPED_TRACE(file == 0 ? "the file given the end" : "the next file");
            TempPath path(L"ended.avi");
            ASSERT_HRESULT_SUCCEEDED(RecordPlans(filter.Get(), {CodedVideoPlan(10), PcmPlan(5)}, path.Path()));
            ParsedAvi avi;
            ASSERT_TRUE(ParseAviFile(path.Path(), avi));
            ExpectConsistentAvi(avi, CAviFileWriter::kDefaultRiffSplitSize);
            ASSERT_EQ(avi.streams.size(), 2u);
            const ParsedStream& video = avi.streams[0];
            const uint32_t expected = file == 0 ? c.videoChunks : 10;
            EXPECT_EQ(video.length, expected);
            ASSERT_EQ(video.indexed.size(), expected);
            for (size_t k = 0; k < expected; k++)
            {
                const uint32_t size = k < 10 ? static_cast<uint32_t>(CodedFrameSize(static_cast<int>(k))) : 0;
                EXPECT_EQ(video.indexed[k].size, size) << k;
                EXPECT_EQ(video.indexed[k].key, k % 5 == 0 && k < 10) << k;
            }
            EXPECT_EQ(avi.streams[1].length * avi.streams[1].scale, 5u * kPcmSampleBytes);
        }
    }
}

// A video stream lasts until the latest stop of its samples: a picture whose source dropped the
// frames after it (up to the stream's end) stops where they end, and the file holds them as empty
// chunks, whether an end was given or not; the later of the two counts. The sound's length never
// lengthens the picture.
TEST(AviMux, AVideoStreamLastsUntilItsLastPictureStops)
{
    ComApartment com;
    struct StopCase
    {
        const char* name;
        // The last of ten pictures stops this many frames after its start.
        int lastLasts;
        // The end given, in frames; none when 0.
        int end;
        InterleavingMode mode;
        uint32_t videoChunks;
    };
    // Ten frames at 25 fps (0.4 s) beside five samples of sound (0.5 s).
    const StopCase cases[] = {
        {"each picture one frame", 1, 0, INTERLEAVE_CAPTURE, 10},
        {"the last picture three frames", 3, 0, INTERLEAVE_CAPTURE, 12},
        {"the last picture three frames, interleaved in full", 3, 0, INTERLEAVE_FULL, 12},
        {"a later end given", 3, 14, INTERLEAVE_CAPTURE, 14},
        {"an earlier end given", 3, 11, INTERLEAVE_CAPTURE, 12},
    };
    for (const StopCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ComPtr<IBaseFilter> filter;
        ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAviMux::CreateInstance, filter));
        CAviMux* mux = static_cast<CAviMux*>(static_cast<CBaseFilter*>(filter.Get()));
        ASSERT_HRESULT_SUCCEEDED(mux->put_Mode(c.mode));
        if (c.end > 0)
        {
            mux->SetStreamEnd(0, c.end * kFrameTime);
        }
        TestStreamPlan video = CodedVideoPlan(10);
        const int lastLasts = c.lastLasts;
        video.stop = [lastLasts](int n) { return (n + (n == 9 ? lastLasts : 1)) * kFrameTime; };
        TempPath path(L"stopped.avi");
        ASSERT_HRESULT_SUCCEEDED(RecordPlans(filter.Get(), {video, PcmPlan(5)}, path.Path()));
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(path.Path(), avi));
        ExpectConsistentAvi(avi, CAviFileWriter::kDefaultRiffSplitSize);
        ASSERT_EQ(avi.streams.size(), 2u);
        const ParsedStream& stream = avi.streams[0];
        EXPECT_EQ(stream.length, c.videoChunks);
        ASSERT_EQ(stream.indexed.size(), c.videoChunks);
        // The legacy index lists them too.
        const auto ofStream0 = [](const ParsedChunkRef& chunk) { return (chunk.id & 0xFFFF) == ('0' | ('0' << 8)); };
        EXPECT_EQ(std::count_if(avi.legacy.begin(), avi.legacy.end(), ofStream0),
                  static_cast<std::ptrdiff_t>(c.videoChunks));
        for (size_t k = 0; k < c.videoChunks; k++)
        {
            const uint32_t size = k < 10 ? static_cast<uint32_t>(CodedFrameSize(static_cast<int>(k))) : 0;
            EXPECT_EQ(stream.indexed[k].size, size) << k;
        }
    }
}

TEST(AviMux, RefusesToStartWithoutAWritableTarget)
{
    ComApartment com;
    TempPath missing(L"no_such_folder\\x.avi");
    EXPECT_HRESULT_FAILED(RecordAvi({CodedVideoPlan(5)}, missing.Path()));
    EXPECT_EQ(missing.Size(), -1);
}

} // namespace
