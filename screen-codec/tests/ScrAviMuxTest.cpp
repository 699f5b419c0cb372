// An AVI file written from the encoder through the platform's AVI mux, read
// back and decoded by the decoder filter.
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CTestRecordingSink.h"
#include "CTestStreamFileSink.h"
#include "ScrAviTestFiles.h"
#include "ScrFilterTestGraph.h"
#include "ScrFormatTail.h"
#include "TempPath.h"
#include "TestGraphPins.h"
#include "TorvexEncoder.h"

#include <gtest/gtest.h>
#include <vfw.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int kWidth = 48;
constexpr int kHeight = 26;
constexpr int kFrames = 12;
constexpr LONG kSpacing = 3;

class ScrAviMux : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(ScrFilterModules::Register()));
        ASSERT_NO_FATAL_FAILURE(WriteAvi());
    }

    // Test pictures through the encoder, the AVI mux and the file sink.
    void WriteAvi()
    {
        CTestGraph graph;
        CTestPushSource* pSource = CTestPushSource::Create(PlanOfSamples(
            RgbVideoType(kWidth, kHeight, 24, MEDIASUBTYPE_RGB24), PictureSamples(m_pictures, kFrames), kScrFrameTime));
        ASSERT_EQ(graph.Add(pSource, L"Source"), S_OK);
        CTestStreamFileSink* pSink = NULL;
        ASSERT_EQ(AddEncoderAndAviFile(graph, pSource, kSpacing, m_file.Path(), &pSink), S_OK);
        EXPECT_EQ(graph.RunToCompletion(10000), S_OK);
        graph.Stop();
        pSink->CloseFile();
        pSink->Release();
        pSource->Release();
    }

    ScrFilterModules m_modules;
    const TempPath m_file{L"scr_avimux_test.avi"};
    const ScrTestPictures m_pictures{kWidth, kHeight};
};
} // namespace

TEST_F(ScrAviMux, FileReadThroughAviFileDecodesPixelExactInTheDecoderFilter)
{
    const AviKscrStream stream = ReadThroughAviFile(m_file.Path());
    ASSERT_GE(stream.formatSize, 40);
    EXPECT_EQ(stream.stored.biSize, 52u);
    EXPECT_EQ(stream.stored.biCompression, kScrFourCC);
    EXPECT_EQ(stream.stored.biWidth, kWidth);
    EXPECT_EQ(stream.stored.biHeight, kHeight);
    RecordProperty("StoredFormatBytes", static_cast<int>(stream.formatSize));
    ASSERT_EQ(stream.samples.size(), static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i)
        EXPECT_EQ(stream.samples[i].sync, i % (kSpacing + 1) == 0) << i;

    std::vector<TestSample> decoded;
    ASSERT_HRESULT_SUCCEEDED(DecodeThroughFilter(stream.type, stream.samples, decoded));
    ASSERT_EQ(decoded.size(), static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i)
        EXPECT_EQ(decoded[i].data, m_pictures.Frame(i)) << i;
}

namespace {
// Writes the stream again through AVIFile, with the whole 52-byte format.
void RewriteWithAviFile(const std::wstring& path, const AviKscrStream& stream)
{
    AVIFileInit();
    DeleteFileW(path.c_str());
    PAVIFILE file = NULL;
    PAVISTREAM video = NULL;
    AVISTREAMINFOW info{};
    info.fccType = streamtypeVIDEO;
    info.fccHandler = kScrFourCC;
    info.dwScale = 1;
    info.dwRate = 30;
    SetRect(&info.rcFrame, 0, 0, stream.stored.biWidth, stream.stored.biHeight);
    if (AVIFileOpenW(&file, path.c_str(), OF_CREATE | OF_WRITE, NULL) == AVIERR_OK &&
        AVIFileCreateStreamW(file, &video, &info) == AVIERR_OK)
    {
        BYTE* format = stream.type.Format() + offsetof(VIDEOINFOHEADER, bmiHeader);
        EXPECT_EQ(AVIStreamSetFormat(video, 0, format, 52), AVIERR_OK);
        for (size_t i = 0; i < stream.samples.size(); ++i)
            AVIStreamWrite(video, static_cast<LONG>(i), 1, const_cast<BYTE*>(stream.samples[i].data.data()),
                           static_cast<LONG>(stream.samples[i].data.size()),
                           stream.samples[i].sync ? AVIIF_KEYFRAME : 0, NULL, NULL);
    }
    if (video != NULL)
        AVIStreamRelease(video);
    if (file != NULL)
        AVIFileRelease(file);
    AVIFileExit();
}

// Whether the platform's AVI splitter offers the file's video stream in the
// form the decoder takes (the KSCR subtype with the exact 100-byte format
// block); when it does, the file is played through the decoder and checked.
bool SplitterPlaysThroughDecoder(const std::wstring& path, const ScrTestPictures& pictures)
{
    CTestGraph graph;
    IBaseFilter* pReader = CreateFilter(CLSID_AsyncReader);
    IBaseFilter* pSplitter = CreateFilter(CLSID_AviSplitter);
    EXPECT_NE(pReader, nullptr);
    EXPECT_NE(pSplitter, nullptr);
    if (pReader == NULL || pSplitter == NULL)
        return false;
    IFileSourceFilter* pFileSource = NULL;
    EXPECT_EQ(pReader->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&pFileSource)), S_OK);
    EXPECT_EQ(pFileSource->Load(path.c_str(), NULL), S_OK);
    pFileSource->Release();
    EXPECT_EQ(graph.Add(pReader, L"Reader"), S_OK);
    EXPECT_EQ(graph.Add(pSplitter, L"Splitter"), S_OK);
    EXPECT_EQ(graph.ConnectDirect(pReader, pSplitter), S_OK);

    bool offered = false;
    ComPtr<IPin> pOut;
    IEnumMediaTypes* pEnum = NULL;
    HRESULT hrEnum = FindPin(pSplitter, PINDIR_OUTPUT, 0, pOut);
    if (SUCCEEDED(hrEnum))
        hrEnum = pOut->EnumMediaTypes(&pEnum);
    std::printf("splitter output pin: 0x%08lx\n", static_cast<unsigned long>(hrEnum));
    AM_MEDIA_TYPE* pmt = NULL;
    while (pEnum != NULL && pEnum->Next(1, &pmt, NULL) == S_OK)
    {
        WCHAR subtype[40];
        StringFromGUID2(pmt->subtype, subtype, 40);
        std::printf("splitter offers subtype %ls, format %s, %lu bytes\n", subtype,
                    pmt->formattype == FORMAT_VideoInfo ? "VideoInfo" : "other",
                    static_cast<unsigned long>(pmt->cbFormat));
        if (pmt->subtype == MEDIASUBTYPE_KSCR && pmt->formattype == FORMAT_VideoInfo && pmt->cbFormat == 100 &&
            ScrIsFormatTail(reinterpret_cast<const SCR_FORMAT_TAIL*>(pmt->pbFormat + 88)))
            offered = true;
        DeleteMediaType(pmt);
    }
    if (pEnum != NULL)
        pEnum->Release();
    if (offered)
    {
        IBaseFilter* pDecoder = CreateFilter(CLSID_ScrDecoder);
        CTestRecordingSink* pSink = CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24);
        EXPECT_EQ(graph.Add(pDecoder, L"Decoder"), S_OK);
        EXPECT_EQ(graph.Add(pSink, L"Sink"), S_OK);
        EXPECT_EQ(graph.ConnectDirect(pSplitter, pDecoder), S_OK);
        EXPECT_EQ(graph.ConnectDirect(pDecoder, pSink), S_OK);
        EXPECT_EQ(graph.RunToCompletion(10000), S_OK);
        const std::vector<TestSample> decoded = pSink->Samples();
        EXPECT_EQ(decoded.size(), static_cast<size_t>(kFrames));
        for (size_t i = 0; i < decoded.size(); ++i)
            EXPECT_EQ(decoded[i].data, pictures.Frame(static_cast<int>(i))) << i;
        pSink->Release();
        pDecoder->Release();
    }
    pSplitter->Release();
    pReader->Release();
    return offered;
}
} // namespace

// Measured here (Wine 8): the platform's splitter offers no media type at all
// for a KSCR stream (its output pin's EnumMediaTypes fails with
// E_OUTOFMEMORY), whether the format chunk holds the 40 bytes the platform's
// mux writes or the whole 52; it does offer uncompressed RGB. So the files
// are read through AVIFile above. Should the splitter offer the stream, the
// file must play through the decoder pixel-exact.
TEST_F(ScrAviMux, PlatformSplitterAndTheMuxWrittenFile)
{
    const bool offered = SplitterPlaysThroughDecoder(m_file.Path(), m_pictures);
    RecordProperty("SplitterOffersMuxWrittenStream", offered ? "yes" : "no");
}

// A file whose format chunk holds the whole 52 bytes.
TEST_F(ScrAviMux, PlatformSplitterAndAFileWithTheWholeFormat)
{
    const AviKscrStream stream = ReadThroughAviFile(m_file.Path());
    const TempPath rewritten(L"scr_avifile_rewritten.avi");
    RewriteWithAviFile(rewritten.Path(), stream);
    const bool offered = SplitterPlaysThroughDecoder(rewritten.Path(), m_pictures);
    RecordProperty("SplitterOffersWholeFormatStream", offered ? "yes" : "no");
}
