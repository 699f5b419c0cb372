// The toolkit's AVI source filter in a platform graph: a file of several RIFF chunks written by
// the toolkit's mux plays out frame for frame as the test parser reads it, with key flags as
// sync points and times from the streams' time bases; files it cannot read fail the load with
// a clear answer, and the file is free once the filter goes.
#include <gtest/gtest.h>

#include "AviTestPlans.h"
#include "CAviSourceFilter.h"
#include "ComApartment.h"
#include "RecordingSinks.h"
#include "ScopedEnvironment.h"
#include "TempPath.h"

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
