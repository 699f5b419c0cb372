/*
 * Carries coded pictures into a real AVI file and back out by two separate routes.
 * AddEncoderAndAviFile builds the writing half of a graph. Once the graph has run and the sink has
 * closed its file, ReadThroughAviFile reads it with the AVIFile calls, and ReadAviChunks parses
 * the bytes directly. Both fill an AviKscrStream whose media type MakeKscrType rebuilds from the
 * stored bitmap header. Its samples can then go through the DirectShow decoder or the installed
 * Video for Windows driver.
 */
#include "ScrAviTestFiles.h"

#include "ScrFormatTail.h"
#include "TorvexEncoder.h"

#include <vfw.h>

#include <algorithm>
#include <cstring>

// GetTempPathW ends the folder with a backslash, so the name is appended as it is. Equal names
// give the same file.
std::wstring TempAviPath(const wchar_t* name)
{
    WCHAR folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

namespace
{
// The KSCR type around a stored bitmap header, with the tail the mux drops.
void MakeKscrType(AviKscrStream* stream)
{
    // The block is laid out as the video header, whose last member is the bitmap header, with the
    // tail directly behind it. Clearing it first leaves the rectangles and frame time zero.
    BYTE* block = stream->type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER) + sizeof(SCR_FORMAT_TAIL));
    std::memset(block, 0, sizeof(VIDEOINFOHEADER) + sizeof(SCR_FORMAT_TAIL));
    std::memcpy(block + offsetof(VIDEOINFOHEADER, bmiHeader), &stream->stored, sizeof stream->stored);
    ScrFillFormatTail(reinterpret_cast<SCR_FORMAT_TAIL*>(block + sizeof(VIDEOINFOHEADER)));
    stream->type.SetType(&MEDIATYPE_Video);
    stream->type.SetSubtype(&MEDIASUBTYPE_ScrKscr);
    stream->type.SetFormatType(&FORMAT_VideoInfo);
    stream->type.SetTemporalCompression(TRUE);
}

// Reads a little-endian value, so 10 01 00 00 in hex gives 272. Fewer than four bytes left gives 0
// instead of a read past the end.
uint32_t U32(const std::vector<BYTE>& file, size_t at)
{
    return at + 4 <= file.size() ? file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t(file[at + 3]) << 24 : 0;
}

// Compares at every byte offset instead of walking the RIFF tree, so it also finds a list type
// such as "movi", which has no size field of its own. The result is the position of the id, or
// file.size() when there is none.
size_t FindChunk(const std::vector<BYTE>& file, const char* id, size_t from = 0)
{
    for (size_t at = from; at + 8 <= file.size(); ++at)
        if (std::memcmp(file.data() + at, id, 4) == 0)
            return at;
    return file.size();
}
} // namespace

// After the first failure hr makes every later step a no-op, and control still reaches the
// releases. On success the caller owns one reference to the sink; on failure *ppSink stays null.
HRESULT AddEncoderAndAviFile(ScrTestGraph& graph, IBaseFilter* pUpstream, LONG spacing, const std::wstring& path,
                             CScrStreamSink** ppSink)
{
    *ppSink = NULL;
    IBaseFilter* pEncoder = CreateFilter(CLSID_ScrEncoder);
    IBaseFilter* pMux = CreateFilter(CLSID_AviDest);
    CScrStreamSink* pSink = CScrStreamSink::Create(path);
    HRESULT hr = pEncoder != NULL && pMux != NULL && pSink != NULL ? S_OK : E_FAIL;
    ITorvexEncoder* pSettings = NULL;
    if (SUCCEEDED(hr))
        hr = pEncoder->QueryInterface(IID_ITorvexEncoder, reinterpret_cast<void**>(&pSettings));
    if (SUCCEEDED(hr))
    {
        pSettings->put_KeyFrameSpace(spacing);
        pSettings->Release();
        IConfigInterleaving* pInterleaving = NULL;
        if (SUCCEEDED(pMux->QueryInterface(IID_IConfigInterleaving, reinterpret_cast<void**>(&pInterleaving))))
        {
            // Interleaving is optional: a mux without this interface does not fail the setup.
            pInterleaving->put_Mode(INTERLEAVE_FULL);
            pInterleaving->Release();
        }
    }
    if (SUCCEEDED(hr))
        hr = graph.Add(pEncoder, L"Encoder");
    if (SUCCEEDED(hr))
        hr = graph.Add(pMux, L"Mux");
    if (SUCCEEDED(hr))
        hr = graph.Add(pSink, L"File");
    if (SUCCEEDED(hr))
        hr = graph.Connect(pMux, pSink);
    if (SUCCEEDED(hr))
        hr = graph.Connect(pUpstream, pEncoder);
    if (SUCCEEDED(hr))
        hr = graph.Connect(pEncoder, pMux);
    // The graph holds its own references to the added filters, so dropping these does not destroy
    // them.
    if (pEncoder != NULL)
        pEncoder->Release();
    if (pMux != NULL)
        pMux->Release();
    if (SUCCEEDED(hr))
        *ppSink = pSink;
    else if (pSink != NULL)
        pSink->Release();
    return hr;
}

AviKscrStream ReadThroughAviFile(const std::wstring& path)
{
    AviKscrStream stream;
    AVIFileInit();
    PAVIFILE file = NULL;
    PAVISTREAM video = NULL;
    if (AVIFileOpenW(&file, path.c_str(), OF_READ, NULL) == AVIERR_OK &&
        AVIFileGetStream(file, &video, streamtypeVIDEO, 0) == AVIERR_OK)
    {
        // The first call, without a buffer, only asks for the size. formatSize keeps the full
        // stored length, even when the copy into stored is cut to the bitmap header.
        AVIStreamReadFormat(video, 0, NULL, &stream.formatSize);
        std::vector<BYTE> format(static_cast<size_t>(stream.formatSize));
        AVIStreamReadFormat(video, 0, format.data(), &stream.formatSize);
        std::memcpy(&stream.stored, format.data(), std::min(format.size(), sizeof stream.stored));
        MakeKscrType(&stream);
        const LONG length = AVIStreamLength(video);
        for (LONG i = 0; i < length; ++i)
        {
            LONG bytes = 0;
            // Samples are read one at a time, size first and data second, so each coded frame
            // keeps its own boundaries.
            AVIStreamRead(video, i, 1, NULL, 0, &bytes, NULL);
            std::vector<BYTE> data(static_cast<size_t>(bytes));
            AVIStreamRead(video, i, 1, data.data(), bytes, &bytes, NULL);
            stream.samples.push_back({std::move(data), AVIStreamIsKeyFrame(video, i) != FALSE});
        }
    }
    if (video != NULL)
        AVIStreamRelease(video);
    if (file != NULL)
        AVIFileRelease(file);
    AVIFileExit();
    return stream;
}

// Decodes the samples through the decoder filter into the test sink.
std::vector<ScrTestSample> DecodeThroughFilter(const CMediaType& type, const std::vector<ScrTestSample>& samples)
{
    // The graph keeps the added filters alive past the Release calls below, until its destructor
    // runs. A failed step, or a run that does not end in EC_COMPLETE, gives an empty result.
    ScrTestGraph graph;
    CScrTestSource* pSource = CScrTestSource::Create(type, samples);
    IBaseFilter* pDecoder = CreateFilter(CLSID_ScrDecoder);
    CScrTestSink* pSink = CScrTestSink::Create(MEDIASUBTYPE_RGB24);
    std::vector<ScrTestSample> decoded;
    if (pDecoder != NULL && graph.Add(pSource, L"Source") == S_OK && graph.Add(pDecoder, L"Decoder") == S_OK &&
        graph.Add(pSink, L"Sink") == S_OK && graph.Connect(pSource, pDecoder) == S_OK &&
        graph.Connect(pDecoder, pSink) == S_OK && graph.RunToCompletion() == EC_COMPLETE)
        decoded = pSink->Samples();
    pSink->Release();
    if (pDecoder != NULL)
        pDecoder->Release();
    pSource->Release();
    return decoded;
}


// An unreadable file, or one lacking any of the three chunks, gives a stream without samples.
AviKscrStream ReadAviChunks(const std::wstring& path)
{
    AviKscrStream stream;
    std::vector<BYTE> file;
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return stream;
    file.resize(GetFileSize(handle, NULL));
    DWORD read = 0;
    ReadFile(handle, file.data(), static_cast<DWORD>(file.size()), &read, NULL);
    CloseHandle(handle);
    const size_t strf = FindChunk(file, "strf");
    const size_t movi = FindChunk(file, "movi");
    const size_t idx1 = FindChunk(file, "idx1", movi);
    if (strf == file.size() || movi == file.size() || idx1 == file.size())
        return stream;
    stream.formatSize = static_cast<LONG>(U32(file, strf + 4));
    std::memcpy(&stream.stored, file.data() + strf + 8,
                std::min<size_t>(sizeof stream.stored, static_cast<size_t>(stream.formatSize)));
    MakeKscrType(&stream);
    // Index entries: chunk id, flags, offset of the chunk, length. The offset
    // counts from the "movi" tag, or from the file's start when it lies past it.
    const size_t end = std::min(file.size(), idx1 + 8 + U32(file, idx1 + 4));
    // With "movi" at 2040, a first offset of 4 is relative and its data starts at 2040 + 4 + 8 =
    // 2052. An absolute offset of 2044 leads to the same byte with base 0.
    size_t base = movi;
    for (size_t entry = idx1 + 8; entry + 16 <= end; entry += 16)
    {
        // Only stream 0's video chunks ("00d" and any fourth character) are taken.
        if (file[entry] != '0' || file[entry + 1] != '0' || file[entry + 2] != 'd')
            continue;
        // Decided on the first video entry alone: in a long file later relative offsets also grow
        // past movi and would look absolute.
        if (stream.samples.empty() && U32(file, entry + 8) > movi)
            base = 0;
        const size_t data = base + U32(file, entry + 8) + 8;
        const size_t length = U32(file, entry + 12);
        // An entry reaching past the file's end stops the reading; the samples before it are kept.
        if (data + length > file.size())
            break;
        stream.samples.push_back({std::vector<BYTE>(file.begin() + data, file.begin() + data + length),
                                  (U32(file, entry + 4) & AVIIF_KEYFRAME) != 0});
    }
    return stream;
}

// Stops at the first frame the driver refuses, so fewer pictures than samples means a failure.
std::vector<std::vector<BYTE>> DecodeThroughDriver(const AviKscrStream& stream)
{
    std::vector<std::vector<BYTE>> pictures;
    HIC decoder = ICOpen(ICTYPE_VIDEO, kScrFourCC, ICMODE_DECOMPRESS);
    if (decoder == NULL)
        return pictures;
    BITMAPINFOHEADER in = stream.stored;
    BITMAPINFOHEADER out{};
    if (ICDecompressGetFormat(decoder, &in, &out) == ICERR_OK && ICDecompressBegin(decoder, &in, &out) == ICERR_OK)
    {
        for (const ScrTestSample& sample : stream.samples)
        {
            std::vector<BYTE> picture(out.biSizeImage);
            // ICDecompress has no length argument; the driver learns the coded size from this
            // field, which is why the header is a copy.
            in.biSizeImage = static_cast<DWORD>(sample.data.size());
            if (ICDecompress(decoder, sample.sync ? 0 : ICDECOMPRESS_NOTKEYFRAME, &in,
                             const_cast<BYTE*>(sample.data.data()), &out, picture.data()) != ICERR_OK)
                break;
            pictures.push_back(std::move(picture));
        }
        // Also reached after a refused frame, since the break leaves only the loop.
        ICDecompressEnd(decoder);
    }
    ICClose(decoder);
    return pictures;
}
