// ACM compression: the compressor list, the block encoder with its held tails, and the
// compressor filter in a graph, decoded back by the platform's codec.
#include <gtest/gtest.h>

#include <algorithm>

#include "AcmCompressorList.h"
#include "AviTestPlans.h"
#include "CAcmCompressor.h"
#include "CAcmStreamEncoder.h"
#include "ComApartment.h"
#include "CTestGraph.h"
#include "CWavWriter.h"
#include "TempPath.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"
#include "ToneTools.h"

#include <msacm.h>

namespace {

// The block sizes expected below, 512 bytes for 1017 samples, are those suggested for 16-bit mono
// sound at this rate.
const DWORD kRate = 22050;

WAVEFORMATEX Pcm16Mono(DWORD rate)
{
    // Zeroing leaves cbSize at 0, as plain PCM has no extra bytes.
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 2;
    f.nAvgBytesPerSec = rate * 2;
    return f;
}

TEST(AcmCompressorList, ListsImaAdpcmUnderItsDeviceName)
{
    const std::vector<AcmCompressorEntry> entries = EnumerateAcmCompressors();
    // Installed codecs differ between systems, so the loop checks the form of each entry but
    // requires only this one by name.
    bool ima = false;
    for (const AcmCompressorEntry& e : entries)
    {
        printf("[ measured ] %ls | %ls | tag %u\n", e.name.c_str(), e.friendlyName.c_str(), e.formatTag);
        EXPECT_NE(e.formatTag, WAVE_FORMAT_PCM);
        // A name is the prefix, the tag in decimal and the friendly name run together, so tag 17
        // ends in "17IMA ADPCM".
        EXPECT_EQ(e.name, kAcmCompressorMonikerPrefix + std::to_wstring(e.formatTag) + e.friendlyName);
        if (e.name == L"@device:cm:{33D9A761-90C8-11D0-BD43-00A0C911CE86}\\17IMA ADPCM")
        {
            ima = true;
            EXPECT_EQ(e.friendlyName, L"IMA ADPCM");
            EXPECT_EQ(e.formatTag, WAVE_FORMAT_IMA_ADPCM);
        }
    }
    EXPECT_TRUE(ima);
}

TEST(AcmCompressorList, SuggestsImaAdpcmBlocksForPcm)
{
    std::vector<uint8_t> format;
    ASSERT_HRESULT_SUCCEEDED(SuggestAcmFormat(WAVE_FORMAT_IMA_ADPCM, Pcm16Mono(kRate), format));
    // The two bytes behind the WAVEFORMATEX hold the samples per block, read below.
    ASSERT_EQ(format.size(), sizeof(WAVEFORMATEX) + 2);
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(format.data());
    // A mono block has a 4-byte header that holds its first sample, then two samples in each
    // remaining byte: 1 + 508 * 2 = 1017.
    EXPECT_EQ(wfx->nBlockAlign, 512);
    EXPECT_EQ(wfx->cbSize, 2);
    EXPECT_EQ(*reinterpret_cast<const WORD*>(format.data() + sizeof(WAVEFORMATEX)), 1017);
    // A tag no codec makes is refused.
    EXPECT_HRESULT_FAILED(SuggestAcmFormat(0x7777, Pcm16Mono(kRate), format));
}

TEST(AcmStreamEncoder, CarriesTailsBetweenCallsAndDecodesBack)
{
    const size_t frames = 2 * kRate;
    const std::vector<int16_t> tone = MakeTone(440, 8000, kRate, frames);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(tone.data());
    std::vector<uint8_t> format;
    ASSERT_HRESULT_SUCCEEDED(SuggestAcmFormat(WAVE_FORMAT_IMA_ADPCM, Pcm16Mono(kRate), format));
    // Rounds up: 44100 samples fill 43 blocks and leave 369 over, so 44 blocks are expected.
    const size_t blocks = (frames + 1016) / 1017;
    std::vector<uint8_t> reference;
    // In turn: the whole tone in one call, a tenth of a second, an odd count that splits a sample
    // between calls, exactly one source block, and a single sample.
    const size_t pieces[] = {frames * 2, 4410, 1001, 2034, 2};
    for (size_t piece : pieces)
    {
        SCOPED_TRACE(piece);
        CAcmStreamEncoder encoder;
        ASSERT_HRESULT_SUCCEEDED(encoder.Open(Pcm16Mono(kRate), format));
        EXPECT_EQ(encoder.SourceBlockBytes(), 2034u);
        std::vector<uint8_t> coded;
        for (size_t at = 0; at < frames * 2; at += piece)
        {
            // The output gathers in one vector over the calls. The last piece is cut to what is
            // left: pieces of 1001 bytes end with one of 112.
            ASSERT_HRESULT_SUCCEEDED(encoder.Encode(bytes + at, std::min(piece, frames * 2 - at), coded));
            // Only whole blocks may come out before the flush; a partial one has to stay held in
            // the encoder.
            EXPECT_EQ(coded.size() % 512, 0u);
        }
        // The flush must turn the 369 samples still held into a full last block.
        ASSERT_HRESULT_SUCCEEDED(encoder.Flush(coded));
        ASSERT_EQ(coded.size(), blocks * 512);
        if (reference.empty())
        {
            // The first pass, a single call, sets the stream that the other splits must match byte
            // for byte.
            reference = coded;
        }
        EXPECT_TRUE(coded == reference) << "the split into calls changed the coded stream";
    }
    const std::vector<int16_t> decoded = DecodeWithAcm(format, reference);
    // The filled-up last block makes the decoded sound longer than the tone: 44 * 1017 = 44748
    // samples against 44100.
    ASSERT_GE(decoded.size(), frames);
    EXPECT_GT(SnrDb(tone, decoded), 30.0);
}

// Gives an empty vector when the file cannot be opened, which the caller's size check then
// reports. Sharing for reading alone makes the open fail while a writer still has the file open.
std::vector<uint8_t> FileBytes(const std::wstring& path)
{
    ParsedAvi raw;
    std::vector<uint8_t> bytes;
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

TEST(AcmCompressor, CompressesPcmIntoAnImaAdpcmWav)
{
    ComApartment com;
    // 66273 samples fill 65 blocks and leave 168 over, so the end of the stream has to bring out a
    // held tail.
    const size_t frames = 3 * kRate + 123;
    const std::vector<int16_t> tone = MakeTone(440, 10000, kRate, frames);
    TempPath file(L"ima.wav");
    CTestGraph graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> compressor;
    ComPtr<IBaseFilter> writer;
    ComPtr<IFileSinkFilter> sink;
    ASSERT_HRESULT_SUCCEEDED(CTestPushSource::Create(TonePlan(tone, kRate, 2205), source.Receive()));
    ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAcmCompressor::CreateInstance, compressor));
    ASSERT_HRESULT_SUCCEEDED(CreateFilter(CWavWriter::CreateInstance, writer));
    ASSERT_HRESULT_SUCCEEDED(writer.As(IID_IFileSinkFilter, sink));
    ASSERT_HRESULT_SUCCEEDED(sink->SetFileName(file.Path().c_str(), NULL));
    graph.Add(source.Get(), L"source");
    graph.Add(compressor.Get(), L"compressor");
    graph.Add(writer.Get(), L"writer");
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), compressor.Get()));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(compressor.Get(), writer.Get()));
    ASSERT_HRESULT_SUCCEEDED(graph.RunToCompletion(20000));

    const std::vector<uint8_t> bytes = FileBytes(file.Path());
    const size_t blocks = (frames + 1016) / 1017;
    // RIFF, fmt (20 bytes: WAVEFORMATEX + samples per block), fact, data.
    const size_t header = 12 + 8 + 20 + 12 + 8;
    // The headers take 60 bytes and the 66 blocks 33792, so the file must be 33852 bytes long.
    ASSERT_EQ(bytes.size(), header + blocks * 512);
    // The format lies behind the 12-byte RIFF header and the 8-byte head of the fmt chunk.
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(&bytes[20]);
    EXPECT_EQ(wfx->wFormatTag, WAVE_FORMAT_IMA_ADPCM);
    EXPECT_EQ(wfx->cbSize, 2);
    uint32_t fact = 0;
    // The fact chunk starts at byte 40, and its value follows the chunk's 8-byte head.
    memcpy(&fact, &bytes[12 + 8 + 20 + 8], 4);
    // The count covers whole blocks, the filled-up last one included: 66 * 1017 = 67122, not the
    // 66273 samples sent.
    EXPECT_EQ(fact, blocks * 1017);
    std::vector<uint8_t> format(bytes.begin() + 20, bytes.begin() + 40);
    const std::vector<int16_t> decoded =
        DecodeWithAcm(format, std::vector<uint8_t>(bytes.begin() + header, bytes.end()));
    ASSERT_GE(decoded.size(), frames);
    EXPECT_GT(SnrDb(tone, decoded), 30.0);
    // The noise limit compares the samples; this checks the pitch on its own, without the original
    // tone.
    EXPECT_NEAR(ZeroCrossingHz(decoded, kRate), 440.0, 2.0);
}

TEST(AcmCompressor, RefusesPcmItsCodecCannotTake)
{
    ComApartment com;
    ComPtr<IBaseFilter> compressor;
    ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAcmCompressor::CreateInstance, compressor));
    ComPtr<IPin> in;
    ASSERT_HRESULT_SUCCEEDED(FindPin(compressor.Get(), PINDIR_INPUT, 0, in));
    CMediaType pcm;
    MakePcmType(&pcm, kRate, 1, 16);
    // A refusal can be S_FALSE, which is a success code, so these checks compare with S_OK.
    EXPECT_EQ(in->QueryAccept(&pcm), S_OK);
    CMediaType odd;
    // Differs from the accepted type in its sample rate alone, so the rate must be what gets it
    // refused.
    MakePcmType(&odd, 12345, 1, 16);
    EXPECT_NE(in->QueryAccept(&odd), S_OK);
    CMediaType video;
    MakeVideoType(&video, MEDIASUBTYPE_RGB24, 24, BI_RGB, 8, 8, 400000);
    EXPECT_NE(in->QueryAccept(&video), S_OK);
}

} // namespace
