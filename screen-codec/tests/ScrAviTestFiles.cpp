#include "ScrAviTestFiles.h"

#include "ScrFormatTail.h"
#include "TestAviParser.h"
#include "TorvexEncoder.h"

#include <vfw.h>

#include <algorithm>
#include <cstring>

namespace {
// The KSCR type around a stored bitmap header, with the tail the mux drops.
void SetKscrType(AviKscrStream* stream)
{
    SCR_FORMAT_TAIL tail;
    ScrFillFormatTail(&tail);
    stream->type = MakeKscrType(stream->stored, reinterpret_cast<const BYTE*>(&tail), sizeof tail, kScrFrameTime);
}
} // namespace

HRESULT AddEncoderAndAviFile(CTestGraph& graph, IBaseFilter* pUpstream, LONG spacing, const std::wstring& path,
                             CTestStreamFileSink** ppSink)
{
    *ppSink = NULL;
    IBaseFilter* pEncoder = CreateFilter(CLSID_ScrEncoder);
    IBaseFilter* pMux = CreateFilter(CLSID_AviDest);
    CTestStreamFileSink* pSink = CTestStreamFileSink::Create(path);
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
        hr = graph.ConnectDirect(pMux, pSink);
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(pUpstream, pEncoder);
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(pEncoder, pMux);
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
        AVIStreamReadFormat(video, 0, NULL, &stream.formatSize);
        std::vector<BYTE> format(static_cast<size_t>(stream.formatSize));
        AVIStreamReadFormat(video, 0, format.data(), &stream.formatSize);
        std::memcpy(&stream.stored, format.data(), std::min(format.size(), sizeof stream.stored));
        SetKscrType(&stream);
        const LONG length = AVIStreamLength(video);
        for (LONG i = 0; i < length; ++i)
        {
            LONG bytes = 0;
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
        if ((chunk.id & 0xFFFFFF) != (Fourcc("00dc") & 0xFFFFFF))
            continue;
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
            in.biSizeImage = static_cast<DWORD>(sample.data.size());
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
