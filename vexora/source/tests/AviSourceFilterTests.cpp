// The toolkit's AVI source filter in a platform graph: a file of several RIFF chunks written by
// the toolkit's mux plays out frame for frame as the test parser reads it, with key flags as
// sync points and times from the streams' time bases; files it cannot read fail the load with
// a clear answer, and the file is free once the filter goes. Pictures with colour masks come back
// as uncompressed RGB. Frames a recording dropped last in the picture before them, to the end.
#include <gtest/gtest.h>

#include "AviTestPlans.h"
#include "CAviMux.h"
#include "CAviSourceFilter.h"
#include "ComApartment.h"
#include "RecordingSinks.h"
#include "ScopedEnvironment.h"
#include "TempPath.h"
#include "TestMediaTypes.h"

namespace {

// A file of several RIFF chunks: coded video with a key frame every fifth, and PCM.
class AviSourceFilter : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_com = new ComApartment;
        ScopedEnvironment split(L"VEXORA_AVI_RIFF_SPLIT_BYTES", L"16384");
        s_path = new TempPath(L"source.avi");
        ASSERT_HRESULT_SUCCEEDED(RecordAvi({CodedVideoPlan(kFrames), PcmPlan(kPcmSamples)}, s_path->Path()));
        s_parsed = new ParsedAvi;
        ASSERT_TRUE(ParseAviFile(s_path->Path(), *s_parsed));
        ASSERT_GE(s_parsed->riffTypes.size(), 3u);
    }
    static void TearDownTestSuite()
    {
        delete s_parsed;
        delete s_path;
        delete s_com;
    }

    static const int kFrames = 60;
    static const int kPcmSamples = 24;
    static ComApartment* s_com;
    static TempPath* s_path;
    static ParsedAvi* s_parsed;
};

ComApartment* AviSourceFilter::s_com = NULL;
TempPath* AviSourceFilter::s_path = NULL;
ParsedAvi* AviSourceFilter::s_parsed = NULL;

// A source filter of a file playing its video (its first stream) into a recording sink, in a
// graph of their own that stays while the object lives.
struct PlayedVideo
{
    ComPtr<CAviSourceFilter> source;
    CTestGraph graph;
    ComPtr<IBaseFilter> holder;
    CTestRecordingSink* sink = NULL;
};

// Loads the file into a new source and runs it into a recording sink until the stream ends.
void PlayVideo(const std::wstring& path, PlayedVideo& played)
{
    ASSERT_HRESULT_SUCCEEDED(MakeFilter(CAviSourceFilter::CreateInstance, played.source));
    IFileSourceFilter* file = played.source.Get();
    ASSERT_HRESULT_SUCCEEDED(file->Load(path.c_str(), NULL));
    played.sink = CreateHeldRecordingSink(played.holder);
    ASSERT_TRUE(played.sink != NULL);
    ASSERT_HRESULT_SUCCEEDED(played.graph.Add(played.source.Get(), L"source"));
    ASSERT_HRESULT_SUCCEEDED(played.graph.Add(played.sink->Filter(), L"video"));
    ASSERT_HRESULT_SUCCEEDED(played.graph.ConnectDirect(played.source.Get(), played.sink->Filter()));
    ASSERT_HRESULT_SUCCEEDED(RunUntilSinksEnd(played.graph, {played.sink}, 30000));
}

TEST_F(AviSourceFilter, PlaysEveryChunkInOrderWithKeyFlagsAndTimes)
{
    ComPtr<CAviSourceFilter> source;
    ASSERT_HRESULT_SUCCEEDED(MakeFilter(CAviSourceFilter::CreateInstance, source));
    IFileSourceFilter* file = source.Get();
    ASSERT_HRESULT_SUCCEEDED(file->Load(s_path->Path().c_str(), NULL));

    CTestGraph graph;
    ComPtr<IBaseFilter> videoHolder;
    ComPtr<IBaseFilter> audioHolder;
    CTestRecordingSink* video = CreateHeldRecordingSink(videoHolder);
    CTestRecordingSink* audio = CreateHeldRecordingSink(audioHolder);
    ASSERT_TRUE(video != NULL && audio != NULL);
    ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"source"));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(video->Filter(), L"video"));
    ASSERT_HRESULT_SUCCEEDED(graph.Add(audio->Filter(), L"audio"));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), video->Filter()));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), audio->Filter()));
    ASSERT_HRESULT_SUCCEEDED(RunUntilSinksEnd(graph, {video, audio}, 30000));

    const CMediaType videoType = video->ConnectedType();
    GUID coded = {kCodedFourcc, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    EXPECT_EQ(*videoType.Subtype(), coded);
    EXPECT_EQ(*video->ConnectedType().FormatType(), FORMAT_VideoInfo);
    EXPECT_EQ(*audio->ConnectedType().Subtype(), MEDIASUBTYPE_PCM);

    const std::vector<TestSample> frames = video->Samples();
    const ParsedStream& parsedVideo = s_parsed->streams[0];
    ASSERT_EQ(frames.size(), parsedVideo.walked.size());
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const ParsedChunkRef& chunk = parsedVideo.walked[i];
        const std::vector<BYTE> expected(s_parsed->bytes.begin() + chunk.dataOffset,
                                         s_parsed->bytes.begin() + chunk.dataOffset + chunk.size);
        EXPECT_EQ(frames[i].data, expected) << "frame " << i;
        EXPECT_EQ(frames[i].sync, i % 5 == 0) << "frame " << i;
        EXPECT_EQ(frames[i].start, static_cast<REFERENCE_TIME>(i) * kFrameTime) << "frame " << i;
    }
    const std::vector<TestSample> sound = audio->Samples();
    ASSERT_EQ(sound.size(), s_parsed->streams[1].walked.size());
    for (size_t i = 0; i < sound.size(); ++i)
    {
        EXPECT_EQ(sound[i].data.size(), static_cast<size_t>(kPcmSampleBytes)) << "sound " << i;
        // 0.1 s of sound per chunk.
        EXPECT_EQ(sound[i].start, static_cast<REFERENCE_TIME>(i) * 1000000) << "sound " << i;
    }
}

// A picture with colour masks, as the toolkit's mux writes it from an RGB565 or RGB32 type, comes
// back as the uncompressed subtype with a fixed sample size, frame for frame: handed
// to a decoder as a coded stream, it would reach one that reads the code 3 as its own format.
TEST_F(AviSourceFilter, PicturesWithColourMasksComeBackAsUncompressedRgb)
{
    static const DWORD masks565[3] = {0xF800, 0x07E0, 0x001F};
    static const DWORD masks32[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    const struct
    {
        const char* name;
        const GUID* subtype;
        WORD bits;
        const DWORD* masks;
        // Masks BI_RGB means come back as BI_RGB.
        DWORD compression;
    } cases[] = {
        {"RGB565", &MEDIASUBTYPE_RGB565, 16, masks565, BI_BITFIELDS},
        {"RGB32", &MEDIASUBTYPE_RGB32, 32, masks32, BI_RGB},
    };
    const long width = 6;
    const long height = 4;
    const int frames = 3;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const long frameBytes = (width * c.bits / 8 + 3) / 4 * 4 * height;
        TestStreamPlan plan;
        ASSERT_HRESULT_SUCCEEDED(
            MakeVideoType(&plan.type, *c.subtype, c.bits, BI_BITFIELDS, width, height, kFrameTime, c.masks));
        plan.samples = frames;
        plan.bufferSize = frameBytes;
        plan.fill = [frameBytes](int n, BYTE* data, long) {
            for (long i = 0; i < frameBytes; i++)
            {
                data[i] = static_cast<BYTE>(n * 31 + i);
            }
            return frameBytes;
        };
        plan.start = [](int n) { return n * kFrameTime; };
        plan.stop = [](int n) { return (n + 1) * kFrameTime; };
        TempPath path(L"masked.avi");
        ASSERT_HRESULT_SUCCEEDED(RecordAvi({plan}, path.Path()));

        PlayedVideo played;
        ASSERT_NO_FATAL_FAILURE(PlayVideo(path.Path(), played));
        CTestRecordingSink* video = played.sink;

        const CMediaType type = video->ConnectedType();
        EXPECT_EQ(*type.Subtype(), *c.subtype);
        EXPECT_TRUE(type.IsFixedSize());
        EXPECT_FALSE(type.IsTemporalCompressed());
        EXPECT_EQ(type.GetSampleSize(), static_cast<ULONG>(frameBytes));
        ASSERT_GE(type.FormatLength(), sizeof(VIDEOINFOHEADER) + sizeof(masks565));
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.Format());
        EXPECT_EQ(info->bmiHeader.biCompression, c.compression);
        EXPECT_EQ(0, memcmp(type.Format() + sizeof(VIDEOINFOHEADER), c.masks, sizeof(masks565)));
        const std::vector<TestSample> samples = video->Samples();
        ASSERT_EQ(samples.size(), static_cast<size_t>(frames));
        for (int n = 0; n < frames; n++)
        {
            std::vector<BYTE> expected(frameBytes);
            plan.fill(n, expected.data(), frameBytes);
            EXPECT_EQ(samples[n].data, expected) << "frame " << n;
        }
    }
}

// Frames a recording dropped are empty chunks, which the source does not deliver: the picture
// before them lasts until the next picture, or until the stream's end after the last, so a writer
// that keeps the samples' times writes them again. A file passed from the source to the mux holds
// every chunk of the recording, the empty ones where they were, at the end too.
TEST(AviSourceDroppedFrames, LastInThePictureBeforeThemAndComeBackThroughTheMux)
{
    ComApartment com;
    // Ten pictures in fifteen frames: 5, 6, 10, 13 and 14 dropped.
    const std::vector<int> slots = {0, 1, 2, 3, 4, 7, 8, 9, 11, 12};
    const int frames = 15;
    TempPath recording(L"dropped.avi");
    {
        ComPtr<IBaseFilter> mux;
        ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAviMux::CreateInstance, mux));
        static_cast<CAviMux*>(static_cast<CBaseFilter*>(mux.Get()))->SetStreamEnd(0, frames * kFrameTime);
        ASSERT_HRESULT_SUCCEEDED(RecordPlans(mux.Get(), {CodedVideoPlan(10, slots), PcmPlan(6)}, recording.Path()));
    }
    ParsedAvi source;
    ASSERT_TRUE(ParseAviFile(recording.Path(), source));
    ASSERT_EQ(source.streams.at(0).indexed.size(), static_cast<size_t>(frames));

    {
        PlayedVideo played;
        ASSERT_NO_FATAL_FAILURE(PlayVideo(recording.Path(), played));
        const std::vector<TestSample> pictures = played.sink->Samples();
        ASSERT_EQ(pictures.size(), slots.size());
        for (size_t k = 0; k < pictures.size(); ++k)
        {
            const int next = k + 1 < slots.size() ? slots[k + 1] : frames;
            EXPECT_EQ(pictures[k].start, slots[k] * kFrameTime) << k;
            EXPECT_EQ(pictures[k].stop, next * kFrameTime) << k;
        }
    }

    ComPtr<CAviSourceFilter> second;
    ASSERT_HRESULT_SUCCEEDED(MakeFilter(CAviSourceFilter::CreateInstance, second));
    IFileSourceFilter* file = second.Get();
    ASSERT_HRESULT_SUCCEEDED(file->Load(recording.Path().c_str(), NULL));
    ComPtr<IBaseFilter> mux;
    ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAviMux::CreateInstance, mux));
    ComPtr<IFileSinkFilter> sink;
    ASSERT_HRESULT_SUCCEEDED(mux.As(IID_IFileSinkFilter, sink));
    TempPath copy(L"dropped-copy.avi");
    ASSERT_HRESULT_SUCCEEDED(sink->SetFileName(copy.Path().c_str(), NULL));
    {
        CTestGraph graph;
        ASSERT_HRESULT_SUCCEEDED(graph.Add(second.Get(), L"source"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(mux.Get(), L"mux"));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(second.Get(), mux.Get()));
        ASSERT_HRESULT_SUCCEEDED(graph.RunToCompletion(30000));
    }
    ParsedAvi copied;
    ASSERT_TRUE(ParseAviFile(copy.Path(), copied));
    ASSERT_FALSE(copied.streams.empty());
    const ParsedStream& before = source.streams[0];
    const ParsedStream& after = copied.streams[0];
    EXPECT_EQ(after.length, static_cast<uint32_t>(frames));
    ASSERT_EQ(after.indexed.size(), before.indexed.size());
    for (size_t k = 0; k < after.indexed.size(); ++k)
    {
        EXPECT_EQ(after.indexed[k].size, before.indexed[k].size) << k;
    }
}

struct LoadCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    HRESULT expected;
};

TEST_F(AviSourceFilter, LoadFailsClearlyOnWhatItCannotRead)
{
    std::vector<uint8_t> headerOnly(s_parsed->bytes.begin(), s_parsed->bytes.begin() + 64);
    const LoadCase cases[] = {
        {"text", {'n', 'o', 't', ' ', 'a', 'v', 'i'}, VFW_E_INVALID_FILE_FORMAT},
        {"empty", {}, VFW_E_INVALID_FILE_FORMAT},
        {"header only", headerOnly, VFW_E_FILE_TOO_SHORT},
    };
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempPath path(L"unreadable.avi");
        HANDLE out = CreateFileW(path.Path().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        const BOOL wrote = WriteFile(out, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &written, NULL);
        CloseHandle(out);
        ASSERT_TRUE(wrote);
        ComPtr<CAviSourceFilter> source;
        ASSERT_HRESULT_SUCCEEDED(MakeFilter(CAviSourceFilter::CreateInstance, source));
        IFileSourceFilter* file = source.Get();
        EXPECT_EQ(file->Load(path.Path().c_str(), NULL), c.expected);
        // A failed load keeps no hold on the file.
        EXPECT_TRUE(DeleteFileW(path.Path().c_str()));
    }
    TempPath missing(L"missing.avi");
    ComPtr<CAviSourceFilter> source;
    ASSERT_HRESULT_SUCCEEDED(MakeFilter(CAviSourceFilter::CreateInstance, source));
    IFileSourceFilter* file = source.Get();
    EXPECT_EQ(file->Load(missing.Path().c_str(), NULL), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST_F(AviSourceFilter, FileIsFreeOnceTheFilterGoes)
{
    TempPath copy(L"copy.avi");
    ASSERT_TRUE(CopyFileW(s_path->Path().c_str(), copy.Path().c_str(), FALSE));
    {
        ComPtr<CAviSourceFilter> source;
        ASSERT_HRESULT_SUCCEEDED(MakeFilter(CAviSourceFilter::CreateInstance, source));
        IFileSourceFilter* file = source.Get();
        ASSERT_HRESULT_SUCCEEDED(file->Load(copy.Path().c_str(), NULL));
        LPOLESTR name = NULL;
        ASSERT_HRESULT_SUCCEEDED(file->GetCurFile(&name, NULL));
        EXPECT_EQ(std::wstring(name), copy.Path());
        CoTaskMemFree(name);
        EXPECT_EQ(file->Load(copy.Path().c_str(), NULL), E_UNEXPECTED);
    }
    const std::wstring renamed = copy.Path() + L".moved";
    EXPECT_TRUE(MoveFileW(copy.Path().c_str(), renamed.c_str()));
    EXPECT_TRUE(DeleteFileW(renamed.c_str()));
}

} // namespace
