// An AVI file written from the encoder through the platform's AVI mux, read
// back and decoded by the decoder filter.
#include "AdoptReference.h"
#include "AviFileLibrary.h"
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
#include "WaitUntil.h"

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
// A graph of the platform's filters runs in well under a second, but the first in a session
// loaded by builds beside it was seen to take over 10 s: the limit is a generous one.
const DWORD kPlatformGraphMs = 60000;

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
        ComPtr<IBaseFilter> source;
        ASSERT_EQ(CTestPushSource::Create(PlanOfSamples(RgbVideoType(kWidth, kHeight, 24, MEDIASUBTYPE_RGB24),
                                                        PictureSamples(m_pictures, kFrames), kScrFrameTime),
                                          source.Receive()),
                  S_OK);
        ASSERT_EQ(graph.Add(source.Get(), L"Source"), S_OK);
        ComPtr<CTestStreamFileSink> sink;
        ASSERT_EQ(AddEncoderAndAviFile(graph, source.Get(), kSpacing, m_file.Path(), sink), S_OK);
        EXPECT_EQ(graph.RunToCompletion(ScaledWaitMs(kPlatformGraphMs)), S_OK);
        graph.Stop();
        sink->CloseFile();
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
    const AviFileLibrary library;
    DeleteFileW(path.c_str());
    AVISTREAMINFOW info{};
    info.fccType = streamtypeVIDEO;
    info.fccHandler = kScrFourCC;
    info.dwScale = 1;
    info.dwRate = 30;
    SetRect(&info.rcFrame, 0, 0, stream.stored.biWidth, stream.stored.biHeight);
    ComPtr<IAVIFile> file;
    ASSERT_EQ(AVIFileOpenW(file.Receive(), path.c_str(), OF_CREATE | OF_WRITE, NULL), AVIERR_OK);
    ComPtr<IAVIStream> video;
    ASSERT_EQ(AVIFileCreateStreamW(file.Get(), video.Receive(), &info), AVIERR_OK);
    BYTE* format = stream.type.Format() + offsetof(VIDEOINFOHEADER, bmiHeader);
    EXPECT_EQ(AVIStreamSetFormat(video.Get(), 0, format, 52), AVIERR_OK);
    for (size_t i = 0; i < stream.samples.size(); ++i)
        AVIStreamWrite(video.Get(), static_cast<LONG>(i), 1, const_cast<BYTE*>(stream.samples[i].data.data()),
                       static_cast<LONG>(stream.samples[i].data.size()), stream.samples[i].sync ? AVIIF_KEYFRAME : 0,
                       NULL, NULL);
}

// What the platform's AVI splitter offers for the file's video stream: the
// media types of its output pin, and whether one is the form the decoder
// takes (the KSCR subtype with the exact 100-byte format block). When it is,
// the file is played through the decoder and checked pixel-exact.
struct SplitterOffer
{
    int types = 0;
    bool decoderForm = false;
};

void OfferOfSplitter(const std::wstring& path, const ScrTestPictures& pictures, SplitterOffer* offer)
{
    CTestGraph graph;
    const ComPtr<IBaseFilter> reader = CreateFilter(CLSID_AsyncReader);
    const ComPtr<IBaseFilter> splitter = CreateFilter(CLSID_AviSplitter);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(splitter);
    ComPtr<IFileSourceFilter> fileSource;
    ASSERT_EQ(reader.As(IID_IFileSourceFilter, fileSource), S_OK);
    ASSERT_EQ(fileSource->Load(path.c_str(), NULL), S_OK);
    ASSERT_EQ(graph.Add(reader.Get(), L"Reader"), S_OK);
    ASSERT_EQ(graph.Add(splitter.Get(), L"Splitter"), S_OK);
    ASSERT_EQ(graph.ConnectDirect(reader.Get(), splitter.Get()), S_OK);

    ComPtr<IPin> out;
    ASSERT_EQ(FindPin(splitter.Get(), PINDIR_OUTPUT, 0, out), S_OK);
    ComPtr<IEnumMediaTypes> types;
    const HRESULT hrEnum = out->EnumMediaTypes(types.Receive());
    std::printf("splitter output pin's types: 0x%08lx\n", static_cast<unsigned long>(hrEnum));
    AM_MEDIA_TYPE* pmt = NULL;
    while (SUCCEEDED(hrEnum) && types->Next(1, &pmt, NULL) == S_OK)
    {
        ++offer->types;
        WCHAR subtype[40];
        StringFromGUID2(pmt->subtype, subtype, 40);
        std::printf("splitter offers subtype %ls, format %s, %lu bytes\n", subtype,
                    pmt->formattype == FORMAT_VideoInfo ? "VideoInfo" : "other",
                    static_cast<unsigned long>(pmt->cbFormat));
        if (pmt->subtype == MEDIASUBTYPE_KSCR && pmt->formattype == FORMAT_VideoInfo && pmt->cbFormat == 100 &&
            ScrIsFormatTail(reinterpret_cast<const SCR_FORMAT_TAIL*>(pmt->pbFormat + 88)))
            offer->decoderForm = true;
        DeleteMediaType(pmt);
    }
    if (!offer->decoderForm)
        return;
    const ComPtr<IBaseFilter> decoder = CreateFilter(CLSID_ScrDecoder);
    const ComPtr<CTestRecordingSink> sink =
        AdoptReference(CTestRecordingSink::Create(MEDIATYPE_Video, MEDIASUBTYPE_RGB24));
    ASSERT_EQ(graph.Add(decoder.Get(), L"Decoder"), S_OK);
    ASSERT_EQ(graph.Add(sink.Get(), L"Sink"), S_OK);
    ASSERT_EQ(graph.ConnectDirect(splitter.Get(), decoder.Get()), S_OK);
    ASSERT_EQ(graph.ConnectDirect(decoder.Get(), sink.Get()), S_OK);
    EXPECT_EQ(graph.RunToCompletion(ScaledWaitMs(kPlatformGraphMs)), S_OK);
    const std::vector<TestSample> decoded = sink->Samples();
    EXPECT_EQ(decoded.size(), static_cast<size_t>(kFrames));
    for (size_t i = 0; i < decoded.size(); ++i)
        EXPECT_EQ(decoded[i].data, pictures.Frame(static_cast<int>(i))) << i;
}
} // namespace

// Measured here (Wine 8): the platform's splitter offers no media type at all
// for a KSCR stream (its output pin's EnumMediaTypes fails with
// E_OUTOFMEMORY), whether the format chunk holds the 40 bytes the platform's
// mux writes or the whole 52; it does offer uncompressed RGB. So the files
// are read through AVIFile above. These two cases hold the platform to that:
// should the splitter come to offer the stream, they fail, and the file must
// then play through the decoder pixel-exact (checked on the way).
TEST_F(ScrAviMux, PlatformSplitterAndTheMuxWrittenFile)
{
    SplitterOffer offer;
    ASSERT_NO_FATAL_FAILURE(OfferOfSplitter(m_file.Path(), m_pictures, &offer));
    EXPECT_EQ(offer.types, 0);
    EXPECT_FALSE(offer.decoderForm);
}

// A file whose format chunk holds the whole 52 bytes.
TEST_F(ScrAviMux, PlatformSplitterAndAFileWithTheWholeFormat)
{
    const AviKscrStream stream = ReadThroughAviFile(m_file.Path());
    const TempPath rewritten(L"scr_avifile_rewritten.avi");
    ASSERT_NO_FATAL_FAILURE(RewriteWithAviFile(rewritten.Path(), stream));
    SplitterOffer offer;
    ASSERT_NO_FATAL_FAILURE(OfferOfSplitter(rewritten.Path(), m_pictures, &offer));
    EXPECT_EQ(offer.types, 0);
    EXPECT_FALSE(offer.decoderForm);
}
