// The toolkit's ASF source filter in a platform graph: a file written by the toolkit's ASF mux
// plays out object for object as the independent checker reads it, with key flags as sync
// points, times and whole format blocks; a copy cut short plays up to its last complete packet;
// a seek to the middle starts at the key frame before it; files it cannot read fail the load
// with a clear answer; the toolkit takes a file for ASF by its first bytes, not by its name.
#include <gtest/gtest.h>

#include "AsfLayout.h"
#include "AviTestPlans.h"
#include "CAsfMux.h"
#include "CAsfSourceFilter.h"
#include "ComApartment.h"
#include "RecordingSinks.h"
#include "TempPath.h"
#include "TestAsfParser.h"
#include "TestGraphPins.h"
#include "ToolkitFileSource.h"

namespace {

// Writes `bytes` as a new file.
bool WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (out == INVALID_HANDLE_VALUE)
    {
        return false;
    }
    DWORD written = 0;
    const BOOL wrote = WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
    CloseHandle(out);
    return wrote && written == bytes.size();
}

// Coded video with a key frame every fifth, and PCM, through the toolkit's ASF mux.
class AsfSourceFilter : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_com = new ComApartment;
        s_path = new TempPath(L"source.asf");
        ComPtr<IBaseFilter> mux;
        ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAsfMux::CreateInstance, mux));
        ASSERT_HRESULT_SUCCEEDED(
            RecordPlans(mux.Get(), {CodedVideoPlan(kFrames), PcmPlan(kPcmSamples)}, s_path->Path()));
        s_parsed = new ParsedAsf;
        ASSERT_TRUE(ParseAsfFile(s_path->Path(), *s_parsed));
        ASSERT_TRUE(s_parsed->faults.empty()) << s_parsed->faults.front();
        ASSERT_EQ(s_parsed->streams.size(), 2u);
    }
    static void TearDownTestSuite()
    {
        delete s_parsed;
        delete s_path;
        delete s_com;
    }

    struct Played
    {
        std::vector<TestSample> video;
        std::vector<TestSample> audio;
        CMediaType videoType;
        CMediaType audioType;
    };

    // Loads `path` and plays its streams (video first, then any audio) from `start` (media time)
    // to their ends.
    static void Play(const std::wstring& path, REFERENCE_TIME start, Played& played)
    {
        ComPtr<CAsfSourceFilter> source;
        ASSERT_HRESULT_SUCCEEDED(MakeFilter(CAsfSourceFilter::CreateInstance, source));
        IFileSourceFilter* file = source.Get();
        ASSERT_HRESULT_SUCCEEDED(file->Load(path.c_str(), NULL));
        const int pins = source->GetPinCount();
        ASSERT_GE(pins, 1);
        ASSERT_LE(pins, 2);
        CTestGraph graph;
        ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"source"));
        std::vector<ComPtr<IBaseFilter>> holders(pins);
        std::vector<CTestRecordingSink*> sinks;
        for (int i = 0; i < pins; i++)
        {
            ComPtr<IMediaSeeking> seeking;
            ASSERT_HRESULT_SUCCEEDED(
                source->GetPin(i)->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(seeking.Receive())));
            LONGLONG duration = 0;
            ASSERT_HRESULT_SUCCEEDED(seeking->GetDuration(&duration));
            EXPECT_GT(duration, 0);
            LONGLONG position = start;
            ASSERT_HRESULT_SUCCEEDED(
                seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning));
            CTestRecordingSink* sink = CreateHeldRecordingSink(holders[i]);
            ASSERT_TRUE(sink != NULL);
            ASSERT_HRESULT_SUCCEEDED(graph.Add(sink->Filter(), NULL));
            ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), sink->Filter()));
            sinks.push_back(sink);
        }
        ASSERT_HRESULT_SUCCEEDED(RunUntilSinksEnd(graph, sinks, 30000));
        played.video = sinks[0]->Samples();
        played.videoType = sinks[0]->ConnectedType();
        if (pins == 2)
        {
            played.audio = sinks[1]->Samples();
            played.audioType = sinks[1]->ConnectedType();
        }
    }

    static const int kFrames = 60;
    static const int kPcmSamples = 24;
    static ComApartment* s_com;
    static TempPath* s_path;
    static ParsedAsf* s_parsed;
};

ComApartment* AsfSourceFilter::s_com = NULL;
TempPath* AsfSourceFilter::s_path = NULL;
ParsedAsf* AsfSourceFilter::s_parsed = NULL;

TEST_F(AsfSourceFilter, PlaysEveryObjectInOrderWithKeyFlagsTimesAndFormats)
{
    Played played;
    Play(s_path->Path(), 0, played);

    GUID coded = {kCodedFourcc, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    EXPECT_EQ(*played.videoType.Subtype(), coded);
    ASSERT_EQ(*played.videoType.FormatType(), FORMAT_VideoInfo);
    const ParsedAsfStream& parsedVideo = s_parsed->streams[0];
    const BYTE* header = played.videoType.Format() + offsetof(VIDEOINFOHEADER, bmiHeader);
    EXPECT_EQ(std::vector<uint8_t>(header, header + sizeof(BITMAPINFOHEADER)), parsedVideo.format);
    EXPECT_EQ(reinterpret_cast<const VIDEOINFOHEADER*>(played.videoType.Format())->AvgTimePerFrame, kFrameTime);
    EXPECT_EQ(*played.audioType.Subtype(), MEDIASUBTYPE_PCM);
    const ParsedAsfStream& parsedAudio = s_parsed->streams[1];
    EXPECT_EQ(std::vector<uint8_t>(played.audioType.Format(), played.audioType.Format() + sizeof(WAVEFORMATEX)),
              parsedAudio.format);

    ASSERT_EQ(played.video.size(), parsedVideo.objects.size());
    for (size_t i = 0; i < played.video.size(); ++i)
    {
        EXPECT_EQ(played.video[i].data, parsedVideo.objects[i].data) << "frame " << i;
        EXPECT_EQ(played.video[i].sync, i % 5 == 0) << "frame " << i;
        EXPECT_EQ(played.video[i].start, static_cast<REFERENCE_TIME>(i) * kFrameTime) << "frame " << i;
    }
    ASSERT_EQ(played.audio.size(), parsedAudio.objects.size());
    for (size_t i = 0; i < played.audio.size(); ++i)
    {
        EXPECT_EQ(played.audio[i].data, parsedAudio.objects[i].data) << "sound " << i;
        EXPECT_EQ(played.audio[i].start, static_cast<REFERENCE_TIME>(i) * 1000000) << "sound " << i;
        EXPECT_EQ(played.audio[i].stop, static_cast<REFERENCE_TIME>(i + 1) * 1000000) << "sound " << i;
    }
}

TEST_F(AsfSourceFilter, SeekStartsAtTheKeyFrameBefore)
{
    // 1.23 s falls in frame 30 (a key frame at 1.2 s) + 0.75; 1.5 s is frame 37, after key 35.
    const struct
    {
        REFERENCE_TIME at;
        size_t keyFrame;
    } cases[] = {{12300000, 30}, {15000000, 35}, {400000, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.at);
        Played played;
        Play(s_path->Path(), c.at, played);
        const std::vector<ParsedAsfObject>& frames = s_parsed->streams[0].objects;
        ASSERT_EQ(played.video.size(), frames.size() - c.keyFrame);
        EXPECT_EQ(played.video.front().data, frames[c.keyFrame].data);
        EXPECT_TRUE(played.video.front().sync);
        EXPECT_TRUE(played.video.front().discontinuity);
        // Times run from the seek's start: the key frame lies before it.
        EXPECT_EQ(played.video.front().start, static_cast<REFERENCE_TIME>(c.keyFrame) * kFrameTime - c.at);
    }
}

// A video-only recording, so every packet holds frames: the cuts fall in its first, middle and
// last packet.
TEST_F(AsfSourceFilter, CopyCutShortPlaysUpToItsLastCompletePacket)
{
    TempPath whole(L"video.asf");
    ComPtr<IBaseFilter> mux;
    ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAsfMux::CreateInstance, mux));
    ASSERT_HRESULT_SUCCEEDED(RecordPlans(mux.Get(), {CodedVideoPlan(kFrames)}, whole.Path()));
    ParsedAsf parsed;
    ASSERT_TRUE(ParseAsfFile(whole.Path(), parsed));
    ASSERT_TRUE(parsed.faults.empty()) << parsed.faults.front();
    ASSERT_GE(parsed.packetCount, 3u);
    const uint64_t packet = parsed.packetSize;
    const uint64_t dataEnd = parsed.bytes.size() - (56 + 6 * parsed.indexPackets.size());
    const uint64_t firstPacket = dataEnd - parsed.packetCount * packet;
    const uint64_t cuts[] = {firstPacket + packet + 100, firstPacket + parsed.packetCount / 2 * packet, dataEnd - 1};
    const std::vector<ParsedAsfObject>& frames = parsed.streams[0].objects;
    size_t previous = 0;
    for (uint64_t cut : cuts)
    {
        SCOPED_TRACE(cut);
        TempPath copy(L"cut.asf");
        ASSERT_TRUE(WriteBytes(copy.Path(), std::vector<uint8_t>(parsed.bytes.begin(), parsed.bytes.begin() + cut)));
        Played played;
        Play(copy.Path(), 0, played);
        EXPECT_GT(played.video.size(), previous);
        EXPECT_LT(played.video.size(), frames.size());
        const uint64_t complete = (cut - firstPacket) / packet;
        size_t expected = 0;
        while (expected < frames.size() && frames[expected].firstPacket < complete)
        {
            ++expected;
        }
        // Every frame starting in a complete packet, but the one running past it.
        EXPECT_GE(played.video.size() + 1, expected);
        EXPECT_LE(played.video.size(), expected);
        for (size_t i = 0; i < played.video.size(); i++)
        {
            EXPECT_EQ(played.video[i].data, frames[i].data) << "frame " << i;
        }
        previous = played.video.size();
    }
}

struct AsfLoadCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    HRESULT expected;
};

TEST_F(AsfSourceFilter, LoadFailsClearlyOnWhatItCannotRead)
{
    const uint64_t headerSize = s_parsed->bytes[16] | (s_parsed->bytes[17] << 8);
    const std::vector<uint8_t> headerOnly(s_parsed->bytes.begin(),
                                          s_parsed->bytes.begin() + headerSize + kAsfDataObjectHeaderSize);
    std::vector<uint8_t> undeclared = s_parsed->bytes;
    // The first payload's stream number: 5 is not declared.
    undeclared[headerSize + kAsfDataObjectHeaderSize + 14] = 5;
    const AsfLoadCase cases[] = {
        {"text", {'n', 'o', 't', ' ', 'a', 's', 'f'}, VFW_E_INVALID_FILE_FORMAT},
        {"empty", {}, VFW_E_INVALID_FILE_FORMAT},
        {"header only", headerOnly, VFW_E_FILE_TOO_SHORT},
        {"undeclared stream", undeclared, VFW_E_INVALID_FILE_FORMAT},
    };
    for (const AsfLoadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempPath path(L"unreadable.asf");
        ASSERT_TRUE(WriteBytes(path.Path(), c.bytes));
        ComPtr<CAsfSourceFilter> source;
        ASSERT_HRESULT_SUCCEEDED(MakeFilter(CAsfSourceFilter::CreateInstance, source));
        IFileSourceFilter* file = source.Get();
        EXPECT_EQ(file->Load(path.Path().c_str(), NULL), c.expected);
        // A failed load keeps no hold on the file.
        EXPECT_TRUE(DeleteFileW(path.Path().c_str()));
    }
}

// The audio replacer's merge of an ASF video keeps a ".avi" name until it is saved: the toolkit's
// objects read such a file as ASF. Only a file too short to tell, or missing, goes by its name.
TEST_F(AsfSourceFilter, TheToolkitTakesAFileForAsfByItsFirstBytes)
{
    const std::vector<uint8_t> riff = {'R', 'I', 'F', 'F', 4,   0,   0, 0, 'A', 'V',
                                       'I', ' ', 'L', 'I', 'S', 'T', 0, 0, 0,   0};
    const struct
    {
        const char* name;
        const wchar_t* file;
        std::vector<uint8_t> bytes;
        bool asf;
    } cases[] = {
        {"ASF named .avi", L"merged.avi", s_parsed->bytes, true},
        {"ASF without extension", L"merged", s_parsed->bytes, true},
        {"AVI named .asf", L"renamed.asf", riff, false},
        {"too short, named .asf", L"short.asf", {'a', 's', 'f'}, true},
        {"too short, named .avi", L"short.avi", {'a', 'v', 'i'}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempPath path(c.file);
        ASSERT_TRUE(WriteBytes(path.Path(), c.bytes));
        EXPECT_EQ(c.asf, IsAsfFile(path.Path()));
    }
    TempPath missing(L"missing.asf");
    EXPECT_TRUE(IsAsfFile(missing.Path()));

    // The toolkit's source for the ASF file named ".avi" plays its two streams.
    TempPath merged(L"merged.avi");
    ASSERT_TRUE(WriteBytes(merged.Path(), s_parsed->bytes));
    ComPtr<IBaseFilter> source;
    ASSERT_HRESULT_SUCCEEDED(CreateToolkitFileSource(merged.Path(), source));
    ComPtr<IEnumPins> pins;
    ASSERT_HRESULT_SUCCEEDED(source->EnumPins(pins.Receive()));
    IPin* pin[4] = {};
    ULONG count = 0;
    pins->Next(4, pin, &count);
    for (ULONG i = 0; i < count; i++)
    {
        pin[i]->Release();
    }
    EXPECT_EQ(2u, count);
}

} // namespace
