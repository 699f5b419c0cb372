/*
 * Writes an encoded stream to an AVI file, reads it back in two independent ways and decodes it
 * with the installed driver. Both readers, one through AVIFile and one over the parsed chunks,
 * fill the same AviKscrStream, so their results can be compared or decoded alike. Failures show as
 * an empty or shortened result, so callers should check the sample count.
 */
#include "ScrAviTestFiles.h"

#include "AdoptReference.h"
#include "AviFileLibrary.h"
#include "ScrFormatTail.h"
#include "TestAviParser.h"
#include "TorvexEncoder.h"

#include <vfw.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// The KSCR type around a stored bitmap header, with the tail the mux drops.
void SetKscrType(AviKscrStream* stream)
{
    // The tail is filled afresh rather than taken from the file, so the type carries one even when
    // the format chunk ends after the 40-byte header.
    SCR_FORMAT_TAIL tail;
    ScrFillFormatTail(&tail);
    stream->type = MakeKscrType(stream->stored, reinterpret_cast<const BYTE*>(&tail), sizeof tail, kScrFrameTime);
}
} // namespace

HRESULT AddEncoderAndAviFile(CTestGraph& graph, IBaseFilter* pUpstream, LONG spacing, const std::wstring& path,
                             ComPtr<CTestStreamFileSink>& sink)
{
    // Cleared first and set only after the last connection succeeds, so a caller never holds a
    // sink from a half-built graph.
    sink.Reset();
    const ComPtr<IBaseFilter> encoder = CreateFilter(CLSID_ScrEncoder);
    const ComPtr<IBaseFilter> mux = CreateFilter(CLSID_AviDest);
    ComPtr<CTestStreamFileSink> file = AdoptReference(CTestStreamFileSink::Create(path));
    if (!encoder || !mux || !file)
        return E_FAIL;
    ComPtr<ITorvexEncoder> settings;
    HRESULT hr = encoder.As(IID_ITorvexEncoder, settings);
    if (FAILED(hr))
        return hr;
    settings->put_KeyFrameSpace(spacing);
    ComPtr<IConfigInterleaving> interleaving;
    // Interleaving is optional: a mux without this interface keeps its own mode and the build goes
    // on.
    if (SUCCEEDED(mux.As(IID_IConfigInterleaving, interleaving)))
        interleaving->put_Mode(INTERLEAVE_FULL);
    // From here hr holds the first failure and skips every later step. Filters added before it
    // stay in the graph.
    hr = graph.Add(encoder.Get(), L"Encoder");
    if (SUCCEEDED(hr))
        hr = graph.Add(mux.Get(), L"Mux");
    if (SUCCEEDED(hr))
        hr = graph.Add(file.Get(), L"File");
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(mux.Get(), file.Get());
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(pUpstream, encoder.Get());
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(encoder.Get(), mux.Get());
    if (SUCCEEDED(hr))
        sink = std::move(file);
    return hr;
}

AviKscrStream ReadThroughAviFile(const std::wstring& path)
{
    AviKscrStream stream;
    // Declared before the interface pointers, so it is destroyed after them and they are released
    // while the library object still exists.
    const AviFileLibrary library;
    ComPtr<IAVIFile> file;
    ComPtr<IAVIStream> video;
    if (AVIFileOpenW(file.Receive(), path.c_str(), OF_READ, NULL) != AVIERR_OK ||
        AVIFileGetStream(file.Get(), video.Receive(), streamtypeVIDEO, 0) != AVIERR_OK)
        return stream;
    // The first call only asks for the size, the second fetches the bytes. A 52-byte format gives
    // its first 40 bytes to stored, while formatSize keeps the full 52.
    AVIStreamReadFormat(video.Get(), 0, NULL, &stream.formatSize);
    std::vector<BYTE> format(static_cast<size_t>(stream.formatSize));
    AVIStreamReadFormat(video.Get(), 0, format.data(), &stream.formatSize);
    std::memcpy(&stream.stored, format.data(), std::min(format.size(), sizeof stream.stored));
    SetKscrType(&stream);
    const LONG length = AVIStreamLength(video.Get());
    for (LONG i = 0; i < length; ++i)
    {
        // Sizes differ from frame to frame, so each sample is asked for its length with a null
        // buffer before it is read.
        LONG bytes = 0;
        AVIStreamRead(video.Get(), i, 1, NULL, 0, &bytes, NULL);
        std::vector<BYTE> data(static_cast<size_t>(bytes));
        AVIStreamRead(video.Get(), i, 1, data.data(), bytes, &bytes, NULL);
        stream.samples.push_back({std::move(data), AVIStreamIsKeyFrame(video.Get(), i) != FALSE});
    }
    return stream;
}

AviKscrStream ReadAviChunks(const std::wstring& path)
{
    AviKscrStream stream;
    ParsedAvi avi;
    if (!ParseAviFile(path, avi) || avi.streams.empty())
        return stream;
    const std::vector<uint8_t>& format = avi.streams[0].format;
    stream.formatSize = static_cast<LONG>(format.size());
    std::memcpy(&stream.stored, format.data(), std::min(sizeof stream.stored, format.size()));
    SetKscrType(&stream);
    // The first stream's video chunks ("00d?") in index order.
    for (const ParsedChunkRef& chunk : avi.legacy)
    {
        // The mask drops the last character of the id, so "00dc" and "00db" both pass while an
        // audio chunk such as "01wb" is skipped.
        if ((chunk.id & 0xFFFFFF) != (Fourcc("00dc") & 0xFFFFFF))
            continue;
        // A chunk reaching past the end of the file ends the reading; the samples before it are
        // kept.
        if (chunk.dataOffset + chunk.size > avi.bytes.size())
            break;
        const auto data = avi.bytes.begin() + static_cast<std::ptrdiff_t>(chunk.dataOffset);
        stream.samples.push_back({std::vector<BYTE>(data, data + chunk.size), chunk.key});
    }
    return stream;
}

std::vector<std::vector<BYTE>> DecodeThroughDriver(const AviKscrStream& stream)
{
    std::vector<std::vector<BYTE>> pictures;
    // Needs a driver registered for this code; without one the result is empty.
    HIC decoder = ICOpen(ICTYPE_VIDEO, kScrFourCC, ICMODE_DECOMPRESS);
    if (decoder == NULL)
        return pictures;
    BITMAPINFOHEADER in = stream.stored;
    BITMAPINFOHEADER out{};
    if (ICDecompressGetFormat(decoder, &in, &out) == ICERR_OK && ICDecompressBegin(decoder, &in, &out) == ICERR_OK)
    {
        for (const TestSample& sample : stream.samples)
        {
            std::vector<BYTE> picture(out.biSizeImage);
            // The driver learns each frame's compressed length from this field, so it must be set
            // anew before every call.
            in.biSizeImage = static_cast<DWORD>(sample.data.size());
            // Samples go in stream order because a frame that is not a key frame builds on the
            // ones before it. Decoding therefore stops at the first failure instead of skipping a
            // frame.
            if (ICDecompress(decoder, sample.sync ? 0 : ICDECOMPRESS_NOTKEYFRAME, &in,
                             const_cast<BYTE*>(sample.data.data()), &out, picture.data()) != ICERR_OK)
                break;
            pictures.push_back(std::move(picture));
        }
        ICDecompressEnd(decoder);
    }
    ICClose(decoder);
    return pictures;
}
