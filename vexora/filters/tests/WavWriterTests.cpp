// The WAV writer through a real graph, read back by the platform's WAVE parser; file
// pre-allocation followed by recordings that overwrite and cut the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "AviTestPlans.h"
#include "CAviFileWriter.h"
#include "ComApartment.h"
#include "CTestGraph.h"
#include "RecordingSinks.h"
#include "ScopedEnvironment.h"
#include "CWavWriter.h"
#include "FilePreallocation.h"
#include "TempPath.h"
#include "TestGraphPins.h"

namespace {

// The platform's WAVE parser, {D51BD5A1-7548-11CF-A520-0080C77EF58A}.
const CLSID kWaveParser = {0xd51bd5a1, 0x7548, 0x11cf, {0xa5, 0x20, 0x00, 0x80, 0xc7, 0x7e, 0xf5, 0x8a}};

HRESULT RecordWav(const TestStreamPlan& plan, const std::wstring& path)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> writer;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr;
    if (FAILED(hr = CTestPushSource::Create(plan, source.Receive())) ||
        FAILED(hr = CreateFilter(CWavWriter::CreateInstance, writer)) ||
        FAILED(hr = writer.As(IID_IFileSinkFilter, sink)) || FAILED(hr = sink->SetFileName(path.c_str(), NULL)) ||
        FAILED(hr = graph.Add(source.Get(), L"source")) || FAILED(hr = graph.Add(writer.Get(), L"writer")) ||
        FAILED(hr = graph.ConnectDirect(source.Get(), writer.Get())))
    {
        return hr;
    }
    return graph.RunToCompletion(20000);
}

// Plays the file through the platform's WAVE parser into a recording sink.
HRESULT PlayWav(const std::wstring& path, std::vector<BYTE>& pcm)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> reader;
    ComPtr<IBaseFilter> parser;
    HRESULT hr = graph.Graph()->AddSourceFilter(path.c_str(), L"reader", reader.Receive());
    if (FAILED(hr) ||
        FAILED(hr = CoCreateInstance(kWaveParser, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     reinterpret_cast<void**>(parser.Receive()))) ||
        FAILED(hr = graph.Add(parser.Get(), L"parser")) || FAILED(hr = graph.ConnectDirect(reader.Get(), parser.Get())))
    {
        return hr;
    }
    ComPtr<IBaseFilter> held;
    CTestRecordingSink* sink = CreateHeldRecordingSink(held);
    if (sink == NULL)
    {
        return E_OUTOFMEMORY;
    }
    graph.Add(sink->Filter(), L"sink");
    hr = graph.ConnectDirect(parser.Get(), sink->Filter());
    if (SUCCEEDED(hr))
    {
        hr = RunUntilSinksEnd(graph, {sink}, 20000);
    }
    for (const TestSample& s : sink->Samples())
    {
        pcm.insert(pcm.end(), s.data.begin(), s.data.end());
    }
    return hr;
}

std::vector<BYTE> ReadFileBytes(const std::wstring& path)
{
    std::vector<BYTE> bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f != INVALID_HANDLE_VALUE)
    {
        bytes.resize(GetFileSize(f, NULL));
        DWORD read = 0;
        ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &read, NULL);
        CloseHandle(f);
    }
    return bytes;
}

uint32_t U32At(const std::vector<BYTE>& b, size_t at)
{
    uint32_t v = 0;
    memcpy(&v, &b[at], 4);
    return v;
}

const size_t kPcmWavHeader = 12 + 8 + sizeof(WAVEFORMATEX) + 8;

TEST(WavWriter, PcmFileHasExactLayoutAndPlaysBackLengthExact)
{
    ComApartment com;
    TempPath file(L"pcm.wav");
    const int samples = 10;
    ASSERT_HRESULT_SUCCEEDED(RecordWav(PcmPlan(samples), file.Path()));
    const std::vector<BYTE> bytes = ReadFileBytes(file.Path());
    const size_t data = samples * kPcmSampleBytes;
    ASSERT_EQ(bytes.size(), kPcmWavHeader + data);
    EXPECT_EQ(U32At(bytes, 0), Fourcc("RIFF"));
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(U32At(bytes, 8), Fourcc("WAVE"));
    EXPECT_EQ(U32At(bytes, 12), Fourcc("fmt "));
    EXPECT_EQ(U32At(bytes, 16), sizeof(WAVEFORMATEX));
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(&bytes[20]);
    EXPECT_EQ(wfx->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(wfx->nSamplesPerSec, 22050u);
    EXPECT_EQ(wfx->cbSize, 0);
    // PCM needs no 'fact' chunk: 'data' follows 'fmt '.
    EXPECT_EQ(U32At(bytes, 20 + sizeof(WAVEFORMATEX)), Fourcc("data"));
    EXPECT_EQ(U32At(bytes, 24 + sizeof(WAVEFORMATEX)), data);

    std::vector<BYTE> played;
    ASSERT_HRESULT_SUCCEEDED(PlayWav(file.Path(), played));
    ASSERT_EQ(played.size(), data);
    EXPECT_TRUE(std::equal(played.begin(), played.end(), bytes.begin() + kPcmWavHeader));
}

TEST(WavWriter, FullDiskKeepsTheWholeBlocksWrittenBeforeIt)
{
    ComApartment com;
    // 100 samples of 4410 bytes, 441 KB, in 100003 bytes of room: the file ends with the last
    // whole 2-byte block that fits.
    ScopedEnvironment room(L"VEXORA_FILE_ROOM_BYTES", L"100003");
    TempPath file(L"full.wav");
    EXPECT_EQ(RecordWav(PcmPlan(100), file.Path()), HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    const std::vector<BYTE> bytes = ReadFileBytes(file.Path());
    ASSERT_GT(bytes.size(), kPcmWavHeader);
    EXPECT_LE(bytes.size(), 100003u);
    EXPECT_GT(bytes.size() + 2, 100003u);
    const size_t data = bytes.size() - kPcmWavHeader;
    EXPECT_EQ(data % 2, 0u);
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(U32At(bytes, 24 + sizeof(WAVEFORMATEX)), data);
    int wrong = 0;
    for (size_t k = 0; k < data; k++)
    {
        wrong += bytes[kPcmWavHeader + k] != static_cast<BYTE>(k / kPcmSampleBytes + (k % kPcmSampleBytes) * 3);
    }
    EXPECT_EQ(wrong, 0);
    std::vector<BYTE> played;
    ASSERT_HRESULT_SUCCEEDED(PlayWav(file.Path(), played));
    EXPECT_EQ(played.size(), data);
}

TEST(WavWriter, SampleCountOfBlockFormats)
{
    // IMA ADPCM, 22050 Hz mono: 512-byte blocks of 1017 samples.
    std::vector<uint8_t> ima(sizeof(WAVEFORMATEX) + 2, 0);
    WAVEFORMATEX* wfx = reinterpret_cast<WAVEFORMATEX*>(ima.data());
    wfx->wFormatTag = WAVE_FORMAT_IMA_ADPCM;
    wfx->nChannels = 1;
    wfx->nSamplesPerSec = 22050;
    wfx->nAvgBytesPerSec = 11100;
    wfx->nBlockAlign = 512;
    wfx->wBitsPerSample = 4;
    wfx->cbSize = 2;
    ima[sizeof(WAVEFORMATEX)] = 1017 & 0xFF;
    ima[sizeof(WAVEFORMATEX) + 1] = 1017 >> 8;
    EXPECT_EQ(CWavFileWriter::SampleCount(ima, 512 * 7), 7u * 1017);
    // Other formats count from the byte rate.
    wfx->wFormatTag = WAVE_FORMAT_ALAW;
    wfx->nAvgBytesPerSec = 8000;
    wfx->nSamplesPerSec = 8000;
    wfx->nBlockAlign = 1;
    EXPECT_EQ(CWavFileWriter::SampleCount(ima, 12345), 12345u);
}

struct PreallocCase
{
    const wchar_t* name;
    bool avi;
};

TEST(Preallocation, RecordingOverwritesThePreallocatedFileAndCutsIt)
{
    ComApartment com;
    const PreallocCase cases[] = {{L"prealloc.wav", false}, {L"prealloc.avi", true}};
    for (const PreallocCase& c : cases)
    {
        SCOPED_TRACE(c.avi);
        TempPath file(c.name);
        ASSERT_HRESULT_SUCCEEDED(PreallocateFile(file.Path().c_str(), 3));
        EXPECT_EQ(file.Size(), 3 * 1024 * 1024);
        if (c.avi)
        {
            ASSERT_HRESULT_SUCCEEDED(RecordAvi({CodedVideoPlan(30), PcmPlan(5)}, file.Path()));
            ParsedAvi avi;
            ASSERT_TRUE(ParseAviFile(file.Path(), avi));
            ExpectConsistentAvi(avi, CAviFileWriter::kDefaultRiffSplitSize);
            EXPECT_EQ(avi.riffSizes[0] + 8, avi.bytes.size());
        }
        else
        {
            ASSERT_HRESULT_SUCCEEDED(RecordWav(PcmPlan(4), file.Path()));
            EXPECT_EQ(file.Size(), static_cast<long long>(kPcmWavHeader + 4 * kPcmSampleBytes));
        }
    }
}

TEST(Preallocation, SizesAndFailures)
{
    TempPath file(L"sizes.bin");
    ASSERT_HRESULT_SUCCEEDED(PreallocateFile(file.Path().c_str(), 1));
    EXPECT_EQ(file.Size(), 1024 * 1024);
    // A second call replaces the file with the new size.
    ASSERT_HRESULT_SUCCEEDED(PreallocateFile(file.Path().c_str(), 0));
    EXPECT_EQ(file.Size(), 0);
    TempPath missing(L"no_such_folder\\x.avi");
    EXPECT_HRESULT_FAILED(PreallocateFile(missing.Path().c_str(), 1));
    EXPECT_EQ(missing.Size(), -1);
    EXPECT_EQ(PreallocateFile(L"", 1), E_INVALIDARG);
}

} // namespace
