// The driver with AVIFile: KSCR streams written into AVI files, read back
// with their key-frame flags and decoded.
#include "AviFileLibrary.h"
#include "ComPtr.h"
#include "RessikTestDriver.h"
#include "ScrCodecState.h"
#include "ScrFormatTail.h"
#include "ScrTestPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr int kFrames = 12;

// The stream format as one block: the tail lies directly behind the header, so the header's
// address serves wherever a BITMAPINFOHEADER is wanted, while sizeof covers both parts, 40 + 12 =
// 52 bytes.
struct KscrFormat
{
    BITMAPINFOHEADER header;
    SCR_FORMAT_TAIL tail;
};

// A test's AVI file in the temporary folder, deleted when the holder goes.
class AviFile
{
public:
    AviFile() : m_path(Path()) {}
    ~AviFile()
    {
        // The file is closed before it is deleted.
        m_stream.Reset();
        m_file.Reset();
        DeleteFileA(m_path.c_str());
    }
    AviFile(const AviFile&) = delete;
    AviFile& operator=(const AviFile&) = delete;

    const std::string& Name() const { return m_path; }

    // Opens the written file's video stream, held by this object.
    PAVISTREAM OpenVideo()
    {
        if (AVIFileOpenA(m_file.Receive(), m_path.c_str(), OF_READ, nullptr) != AVIERR_OK)
            return nullptr;
        if (AVIFileGetStream(m_file.Get(), m_stream.Receive(), streamtypeVIDEO, 0) != AVIERR_OK)
            return nullptr;
        // The pointer carries no reference for the caller, who must not release it or use it after
        // this object has gone.
        return m_stream.Get();
    }

private:
    static std::string Path()
    {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        // The name is fixed, so a file left by an interrupted run is removed first. For the same
        // reason only one AviFile may be alive at a time.
        const std::string path = std::string(folder) + "ressik_avifile_test.avi";
        DeleteFileA(path.c_str());
        return path;
    }

    // Declared first so that it is destroyed last; the file and stream interfaces need the library
    // until they are released.
    const AviFileLibrary m_library;
    std::string m_path;
    ComPtr<IAVIFile> m_file;
    ComPtr<IAVIStream> m_stream;
};

AVISTREAMINFOA VideoInfo(const ScrTestPictures& pictures)
{
    AVISTREAMINFOA info{};
    info.fccType = streamtypeVIDEO;
    info.fccHandler = kKscr;
    // Rate over scale gives 15 frames per second. With a scale of 1 and one frame per sample,
    // stream positions are plain frame numbers, which the writers pass as the start position.
    info.dwScale = 1;
    info.dwRate = 15;
    info.dwSuggestedBufferSize = pictures.ImageSize();
    SetRect(&info.rcFrame, 0, 0, pictures.Width(), pictures.Height());
    return info;
}

// Writes already compressed frames with the index flags the driver gave.
void WriteFrames(const std::string& path, const ScrTestPictures& pictures, const KscrFormat& format,
                 const std::vector<CodedFrame>& frames)
{
    ComPtr<IAVIFile> file;
    // A fatal assertion leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_EQ(AVIFileOpenA(file.Receive(), path.c_str(), OF_CREATE | OF_WRITE, nullptr), AVIERR_OK);
    AVISTREAMINFOA info = VideoInfo(pictures);
    // Declared after the file, so it is released before it. Both go when the function returns,
    // which finishes the file before the test opens it for reading.
    ComPtr<IAVIStream> stream;
    ASSERT_EQ(AVIFileCreateStreamA(file.Get(), stream.Receive(), &info), AVIERR_OK);
    // The format has to be in place before the first frame is written. The cast only satisfies the
    // API's non-const parameter.
    EXPECT_EQ(AVIStreamSetFormat(stream.Get(), 0, const_cast<KscrFormat*>(&format), sizeof format), AVIERR_OK);
    // Frames are stored as they are, one per position. AVIIF_KEYFRAME is the only source of the
    // key mark in the index, so a frame written with 0 reads back as a difference frame.
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(AVIStreamWrite(stream.Get(), static_cast<LONG>(i), 1, const_cast<uint8_t*>(frames[i].data.data()),
                                 static_cast<LONG>(frames[i].data.size()), frames[i].keyFrame ? AVIIF_KEYFRAME : 0,
                                 nullptr, nullptr),
                  AVIERR_OK);
}

// Compresses raw frames through AVIFile's own compressed stream over the
// driver, which asks for a key frame every `keyFrameEvery` frames.
void WriteThroughCompressedStream(const std::string& path, const ScrTestPictures& pictures, int32_t spacing,
                                  DWORD keyFrameEvery)
{
    ComPtr<IAVIFile> file;
    ASSERT_EQ(AVIFileOpenA(file.Receive(), path.c_str(), OF_CREATE | OF_WRITE, nullptr), AVIERR_OK);
    AVISTREAMINFOA info = VideoInfo(pictures);
    ComPtr<IAVIStream> raw;
    ASSERT_EQ(AVIFileCreateStreamA(file.Get(), raw.Receive(), &info), AVIERR_OK);
    // The driver's own spacing and the host's keyFrameEvery are separate settings, and the test
    // gives them different values so that the two rhythms do not coincide.
    SCR_CODEC_STATE state{spacing, 5};
    AVICOMPRESSOPTIONS options{};
    options.fccType = streamtypeVIDEO;
    options.fccHandler = kKscr;
    options.dwKeyFrameEvery = keyFrameEvery;
    // dwKeyFrameEvery takes effect only with this flag set.
    options.dwFlags = AVICOMPRESSF_KEYFRAMES;
    options.lpParms = &state;
    options.cbParms = sizeof state;
    ComPtr<IAVIStream> compressed;
    ASSERT_EQ(AVIMakeCompressedStream(compressed.Receive(), raw.Get(), &options, nullptr), AVIERR_OK);
    BITMAPINFOHEADER format = RgbHeader(pictures.Width(), pictures.Height());
    // The compressed stream is given the uncompressed format; the compressor supplies the one that
    // is stored in the file.
    EXPECT_EQ(AVIStreamSetFormat(compressed.Get(), 0, &format, sizeof format), AVIERR_OK);
    for (int i = 0; i < kFrames; ++i)
    {
        std::vector<uint8_t> picture = pictures.Frame(i);
        EXPECT_EQ(AVIStreamWrite(compressed.Get(), i, 1, picture.data(), static_cast<LONG>(picture.size()), 0, nullptr,
                                 nullptr),
                  AVIERR_OK);
    }
}

KscrFormat ReadFormat(PAVISTREAM stream)
{
    KscrFormat format{};
    LONG size = 0;
    // Without a buffer the call only reports the stored size. That must match header and tail
    // together; the size is then set again as the capacity for the real read.
    EXPECT_EQ(AVIStreamReadFormat(stream, 0, nullptr, &size), AVIERR_OK);
    EXPECT_EQ(size, static_cast<LONG>(sizeof format));
    size = sizeof format;
    EXPECT_EQ(AVIStreamReadFormat(stream, 0, &format, &size), AVIERR_OK);
    return format;
}

std::vector<uint8_t> ReadSample(PAVISTREAM stream, LONG index, uint32_t capacity)
{
    std::vector<uint8_t> sample(capacity);
    LONG bytes = 0;
    EXPECT_EQ(AVIStreamRead(stream, index, 1, sample.data(), static_cast<LONG>(capacity), &bytes, nullptr), AVIERR_OK);
    // Cut to the bytes actually read, so that comparisons and biSizeImage see the coded length and
    // not the capacity.
    sample.resize(static_cast<size_t>(bytes));
    return sample;
}

// Decodes frames first..last-1 from a fresh decoder and checks each picture.
void ExpectDecodesExactly(PAVISTREAM stream, const ScrTestPictures& pictures, LONG first, LONG last)
{
    // A fresh decoder has no earlier picture to build on, so first has to be a key frame.
    HIC decoder = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_DECOMPRESS);
    ASSERT_NE(decoder, nullptr);
    KscrFormat format = ReadFormat(stream);
    BITMAPINFOHEADER out = RgbHeader(pictures.Width(), pictures.Height());
    EXPECT_EQ(ICDecompressBegin(decoder, &format.header, &out), ICERR_OK);
    std::vector<uint8_t> picture(pictures.ImageSize());
    for (LONG i = first; i < last; ++i)
    {
        SCOPED_TRACE(i);
        std::vector<uint8_t> sample = ReadSample(stream, i, pictures.ImageSize());
        // The decompressor learns the length of the coded data from this field, so it changes with
        // each frame.
        format.header.biSizeImage = static_cast<DWORD>(sample.size());
        // The flag is taken from the file's index, so a frame wrongly indexed as a key frame would
        // be presented to the decoder as one.
        const DWORD flags = AVIStreamIsKeyFrame(stream, i) ? 0 : ICDECOMPRESS_NOTKEYFRAME;
        EXPECT_EQ(ICDecompress(decoder, flags, &format.header, sample.data(), &out, picture.data()),
                  static_cast<DWORD>(ICERR_OK));
        EXPECT_EQ(picture, pictures.Frame(i));
    }
    ICDecompressEnd(decoder);
    ICClose(decoder);
}
} // namespace

TEST(RessikAviFile, WrittenFramesReadBackWithTheirKeyFlagsAndDecodeExactly)
{
    RessikTestDriver::Instance();
    const ScrTestPictures pictures(50, 30);
    HIC hic = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_COMPRESS);
    ASSERT_NE(hic, nullptr);
    // A spacing of 3 means three difference frames between key frames, so of the 12 frames 0, 4
    // and 8 are key frames. This is the i % 4 == 0 checked below.
    SCR_CODEC_STATE state{3, 5};
    ICSetState(hic, &state, sizeof state);
    BITMAPINFOHEADER in = RgbHeader(pictures.Width(), pictures.Height());
    KscrFormat format{};
    ASSERT_EQ(ICCompressGetFormat(hic, &in, &format.header), ICERR_OK);
    const std::vector<CodedFrame> coded = CompressThroughManager(hic, pictures, kFrames);
    ICClose(hic);
    // The loop below indexes coded up to kFrames, so a short result has to stop the test here.
    ASSERT_EQ(coded.size(), static_cast<size_t>(kFrames));

    AviFile avi;
    ASSERT_NO_FATAL_FAILURE(WriteFrames(avi.Name(), pictures, format, coded));
    PAVISTREAM stream = avi.OpenVideo();
    ASSERT_NE(stream, nullptr);
    AVISTREAMINFOA info{};
    ASSERT_EQ(AVIStreamInfoA(stream, &info, sizeof info), AVIERR_OK);
    EXPECT_EQ(info.fccHandler, kKscr);
    ASSERT_EQ(AVIStreamLength(stream), kFrames);
    const KscrFormat read = ReadFormat(stream);
    EXPECT_EQ(read.header.biCompression, kKscr);
    EXPECT_EQ(read.header.biSize, 52u);
    EXPECT_TRUE(ScrIsFormatTail(&read.tail));

    for (int i = 0; i < kFrames; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(coded[i].keyFrame, i % 4 == 0);
        EXPECT_EQ(ReadSample(stream, i, pictures.ImageSize()), coded[i].data);
        EXPECT_EQ(AVIStreamIsKeyFrame(stream, i) != FALSE, coded[i].keyFrame);
    }
    ExpectDecodesExactly(stream, pictures, 0, kFrames);
}

// AVIFile's compressed stream indexes the key frames it asks for, whatever
// the driver returns: each of them must really be one, so playback can start
// there.
TEST(RessikAviFile, KeyFramesThatAviFileAsksForAreKeyFramesInTheFile)
{
    RessikTestDriver::Instance();
    const ScrTestPictures pictures(50, 30);
    AviFile avi;
    // Spacing 3 is the driver's own setting; the 5 is how often AVIFile asks for a key frame.
    ASSERT_NO_FATAL_FAILURE(WriteThroughCompressedStream(avi.Name(), pictures, 3, 5));
    PAVISTREAM stream = avi.OpenVideo();
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(AVIStreamLength(stream), kFrames);
    const KscrFormat format = ReadFormat(stream);
    EXPECT_TRUE(ScrIsFormatTail(&format.tail));
    int keyFrames = 0;
    // Playback is tried from each indexed key frame to the end of the file: from frame 0 that is
    // 12 pictures, from frame 5 it would be 7.
    for (LONG first = 0; first < kFrames; ++first)
    {
        if (!AVIStreamIsKeyFrame(stream, first))
            continue;
        ++keyFrames;
        SCOPED_TRACE(first);
        ExpectDecodesExactly(stream, pictures, first, kFrames);
    }
    // A request every 5 frames, counted from frame 0, falls on 0, 5 and 10 within 12 frames.
    EXPECT_GE(keyFrames, 3);
}
