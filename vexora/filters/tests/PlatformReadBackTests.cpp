// Files of the AVI mux read back by the platform: its AVI splitter in a graph, and AVIFile.
#include <gtest/gtest.h>

#include "AviTestPlans.h"
#include "CAviMux.h"
#include "ComApartment.h"
#include "CRgb24Converter.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "RecordingSinks.h"
#include "TempPath.h"
#include "ScopedEnvironment.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"

#include <vfw.h>

namespace {

struct ReadBack
{
    HRESULT hr = E_FAIL;
    std::vector<std::vector<BYTE>> frames;
    std::vector<bool> keys;
};

// Splits the file with the platform's AVI splitter and records the first stream's samples.
ReadBack ReadWithSplitter(const std::wstring& path)
{
    ReadBack result;
    CTestGraph graph;
    ComPtr<IBaseFilter> reader;
    ComPtr<IBaseFilter> splitter;
    result.hr = graph.Graph()->AddSourceFilter(path.c_str(), L"reader", reader.Receive());
    if (FAILED(result.hr))
    {
        return result;
    }
    result.hr = CoCreateInstance(CLSID_AviSplitter, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                 reinterpret_cast<void**>(splitter.Receive()));
    if (FAILED(result.hr) || FAILED(result.hr = graph.Add(splitter.Get(), L"splitter")) ||
        FAILED(result.hr = graph.ConnectDirect(reader.Get(), splitter.Get())))
    {
        return result;
    }
    std::vector<ComPtr<IBaseFilter>> held;
    std::vector<CTestRecordingSink*> sinks;
    for (int n = 0;; n++)
    {
        ComPtr<IPin> out;
        if (FAILED(FindPin(splitter.Get(), PINDIR_OUTPUT, n, out)))
        {
            break;
        }
        held.emplace_back();
        CTestRecordingSink* sink = CreateHeldRecordingSink(held.back());
        sinks.push_back(sink);
        ComPtr<IPin> in;
        graph.Add(sink->Filter(), NULL);
        FindPin(sink->Filter(), PINDIR_INPUT, 0, in);
        result.hr = graph.Graph()->ConnectDirect(out.Get(), in.Get(), NULL);
        if (FAILED(result.hr))
        {
            break;
        }
    }
    if (SUCCEEDED(result.hr) && !sinks.empty())
    {
        result.hr = RunUntilSinksEnd(graph, sinks, 20000);
        for (const TestSample& s : sinks[0]->Samples())
        {
            result.frames.push_back(s.data);
            result.keys.push_back(s.sync);
        }
    }
    return result;
}

// Reads every frame of the first video stream through AVIFile.
ReadBack ReadWithAviFile(const std::wstring& path)
{
    ReadBack result;
    AVIFileInit();
    {
        ComPtr<IAVIStream> stream;
        result.hr = AVIStreamOpenFromFileW(stream.Receive(), path.c_str(), streamtypeVIDEO, 0, OF_READ, NULL);
        if (SUCCEEDED(result.hr))
        {
            const LONG first = AVIStreamStart(stream.Get());
            const LONG length = AVIStreamLength(stream.Get());
            for (LONG n = first; n < first + length && SUCCEEDED(result.hr); n++)
            {
                LONG bytes = 0;
                result.hr = AVIStreamRead(stream.Get(), n, 1, NULL, 0, &bytes, NULL);
                std::vector<BYTE> frame(bytes);
                if (SUCCEEDED(result.hr) && bytes > 0)
                {
                    result.hr = AVIStreamRead(stream.Get(), n, 1, frame.data(), bytes, &bytes, NULL);
                }
                result.frames.push_back(frame);
                result.keys.push_back(AVIStreamIsKeyFrame(stream.Get(), n) != FALSE);
            }
        }
        // The stream goes before the library is left.
    }
    AVIFileExit();
    return result;
}

// 16-bit RGB555 frames of 40x30 whose first pixel holds the frame number, recorded through
// the colour converter as RGB24 (the converted first pixel is then 8 x n in blue).
TestStreamPlan Rgb555Plan(int frames)
{
    TestStreamPlan plan;
    MakeVideoType(&plan.type, MEDIASUBTYPE_RGB555, 16, BI_RGB, 40, 30, kFrameTime);
    plan.samples = frames;
    plan.bufferSize = 40 * 2 * 30;
    plan.fill = [](int n, BYTE* data, long) {
        memset(data, 0, 40 * 2 * 30);
        data[0] = static_cast<BYTE>(n & 0x1F);
        return 40L * 2 * 30;
    };
    plan.start = [](int n) { return n * kFrameTime; };
    plan.stop = [](int n) { return (n + 1) * kFrameTime; };
    return plan;
}

HRESULT RecordConverted(int frames, int audioSamples, const std::wstring& path)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> audio;
    ComPtr<IBaseFilter> converter;
    ComPtr<IBaseFilter> mux;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr;
    if (FAILED(hr = CTestPushSource::Create(Rgb555Plan(frames), source.Receive())) ||
        FAILED(hr = CTestPushSource::Create(PcmPlan(audioSamples), audio.Receive())) ||
        FAILED(hr = CreateFilter(CRgb24Converter::CreateInstance, converter)) ||
        FAILED(hr = CreateFilter(CAviMux::CreateInstance, mux)) || FAILED(hr = mux.As(IID_IFileSinkFilter, sink)) ||
        FAILED(hr = sink->SetFileName(path.c_str(), NULL)))
    {
        return hr;
    }
    graph.Add(source.Get(), L"video");
    graph.Add(audio.Get(), L"audio");
    graph.Add(converter.Get(), L"converter");
    graph.Add(mux.Get(), L"mux");
    if (FAILED(hr = graph.ConnectDirect(source.Get(), converter.Get())) ||
        FAILED(hr = graph.ConnectDirect(converter.Get(), mux.Get())) ||
        FAILED(hr = graph.ConnectDirect(audio.Get(), mux.Get())))
    {
        return hr;
    }
    return graph.RunToCompletion(20000);
}

struct ReadCase
{
    const char* name;
    const wchar_t* split;
};

const ReadCase kReadCases[] = {{"one RIFF chunk", NULL}, {"several RIFF chunks", L"60000"}};

TEST(PlatformReadBack, SplitterReadsEveryConvertedFrame)
{
    ComApartment com;
    const int frames = 50;
    for (const ReadCase& c : kReadCases)
    {
        SCOPED_TRACE(c.name);
        ScopedEnvironment env(L"VEXORA_AVI_RIFF_SPLIT_BYTES", c.split);
        TempPath file(L"splitter.avi");
        ASSERT_HRESULT_SUCCEEDED(RecordConverted(frames, 20, file.Path()));
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(file.Path(), avi));
        ExpectConsistentAvi(avi, c.split != NULL ? 60000 : CAviFileWriter::kDefaultRiffSplitSize);
        ASSERT_EQ(avi.streams.size(), 2u);
        EXPECT_EQ(avi.streams[0].handler, Fourcc("DIB "));
        EXPECT_EQ(avi.streams[0].indexChunkId, Fourcc("00db"));
        const BITMAPINFOHEADER* bih = reinterpret_cast<const BITMAPINFOHEADER*>(avi.streams[0].format.data());
        EXPECT_EQ(bih->biBitCount, 24);
        if (c.split != NULL)
        {
            EXPECT_GE(avi.riffTypes.size(), 3u);
        }

        const ReadBack split = ReadWithSplitter(file.Path());
        printf("[ measured ] splitter, %s (%u RIFF): hr 0x%08lX, %u of %d frames\n", c.name,
               static_cast<unsigned>(avi.riffTypes.size()), static_cast<unsigned long>(split.hr),
               static_cast<unsigned>(split.frames.size()), frames);
        ASSERT_HRESULT_SUCCEEDED(split.hr);
        ASSERT_EQ(split.frames.size(), static_cast<size_t>(frames));
        for (int n = 0; n < frames; n++)
        {
            ASSERT_EQ(split.frames[n].size(), 40u * 3 * 30);
            EXPECT_EQ(split.frames[n][0], static_cast<BYTE>(((n & 0x1F) << 3) | ((n & 0x1F) >> 2))) << n;
        }
    }
}

// AVIFile in this platform reads the frames of a single-RIFF file but marks only frame 0 as
// a key frame, and stops the process on a file of several RIFF chunks; only the frames of
// the single-RIFF file are checked here.
TEST(PlatformReadBack, AviFileReadsEveryCodedFrame)
{
    ComApartment com;
    const int frames = 60;
    TempPath file(L"avifile.avi");
    ASSERT_HRESULT_SUCCEEDED(RecordAvi({CodedVideoPlan(frames)}, file.Path()));
    const ReadBack vfw = ReadWithAviFile(file.Path());
    ASSERT_HRESULT_SUCCEEDED(vfw.hr);
    ASSERT_EQ(vfw.frames.size(), static_cast<size_t>(frames));
    for (int n = 0; n < frames; n++)
    {
        ASSERT_EQ(vfw.frames[n].size(), static_cast<size_t>(CodedFrameSize(n))) << n;
        EXPECT_EQ(vfw.frames[n][0], static_cast<BYTE>(n));
        EXPECT_EQ(vfw.frames[n].back(), CodedFrameByte(n, CodedFrameSize(n) - 1));
    }
    int keys = 0;
    for (bool k : vfw.keys)
    {
        keys += k;
    }
    printf("[ measured ] AVIFile: %d frames read, %d reported as key frames (12 written)\n",
           static_cast<int>(vfw.frames.size()), keys);
}

} // namespace
