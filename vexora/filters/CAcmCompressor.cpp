/*
 * A transform filter that codes PCM audio with an ACM codec. The format tag, fixed before the
 * input connects, and the input's PCM format together determine the single output type.
 * StartStreaming opens the encoder with both connected formats; Receive passes it each input
 * sample, and DeliverBlocks cuts the coded bytes into output samples. Times come from the first
 * input sample's start and a running count of blocks. EndOfStream flushes the encoder before
 * passing the end on.
 */
#include "CAcmCompressor.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "AcmCompressorList.h"
#include "CTransformInputPin.h"
#include "CTransformOutputPin.h"
#include "VexoraFilterIds.h"

namespace {

// Coded blocks in one output sample.
const long kBlocksPerSample = 16;

// Returns a pointer into the media type, valid only while that type lives, or NULL. The length
// test accepts the 16-byte PCM form without cbSize. A zero block align is refused because
// DeliverBlocks divides by it.
const WAVEFORMATEX* PcmOf(const CMediaType* pmt)
{
    if (!IsEqualGUID(*pmt->Type(), MEDIATYPE_Audio) || !IsEqualGUID(*pmt->FormatType(), FORMAT_WaveFormatEx) ||
        pmt->Format() == NULL || pmt->FormatLength() < sizeof(PCMWAVEFORMAT))
    {
        return NULL;
    }
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(pmt->Format());
    return wfx->wFormatTag == WAVE_FORMAT_PCM && wfx->nBlockAlign != 0 ? wfx : NULL;
}

// Copies only the 16 bytes PcmOf has checked; cbSize stays 0, so no extra bytes are claimed.
WAVEFORMATEX PcmCopy(const WAVEFORMATEX* wfx)
{
    WAVEFORMATEX pcm = {};
    std::memcpy(&pcm, wfx, sizeof(PCMWAVEFORMAT));
    return pcm;
}

} // namespace

CUnknown* CALLBACK CAcmCompressor::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CAcmCompressor* pFilter = new (std::nothrow) CAcmCompressor(pUnk);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pFilter;
}

CAcmCompressor::CAcmCompressor(LPUNKNOWN pUnk)
    : CTransformFilter(NAME("Vexora ACM compressor"), pUnk, CLSID_VexoraAcmCompressor),
      m_formatTag(WAVE_FORMAT_IMA_ADPCM), m_haveStart(false), m_firstStart(0), m_blocksDelivered(0)
{
}

HRESULT CAcmCompressor::SetFormatTag(WORD formatTag)
{
    CAutoLock lock(&m_csFilter);
    // The base class creates its pins on the first GetPin call, so m_pInput may be used only after
    // it. The tag is locked once the input is connected, because that connection was accepted for
    // this tag.
    if (GetPin(0) != NULL && m_pInput->IsConnected())
    {
        return VFW_E_ALREADY_CONNECTED;
    }
    m_formatTag = formatTag;
    return S_OK;
}

WORD CAcmCompressor::FormatTag()
{
    CAutoLock lock(&m_csFilter);
    return m_formatTag;
}

HRESULT CAcmCompressor::OutputFormat(const CMediaType* mtIn, std::vector<uint8_t>& format)
{
    const WAVEFORMATEX* wfx = PcmOf(mtIn);
    if (wfx == NULL)
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return SuggestAcmFormat(FormatTag(), PcmCopy(wfx), format);
}

// Asks the codec itself, so an input is accepted only when an output format exists for it.
HRESULT CAcmCompressor::CheckInputType(const CMediaType* mtIn)
{
    std::vector<uint8_t> format;
    return SUCCEEDED(OutputFormat(mtIn, format)) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAcmCompressor::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    if (iPosition < 0)
    {
        return E_INVALIDARG;
    }
    if (iPosition > 0)
    {
        return VFW_S_NO_MORE_ITEMS;
    }
    std::vector<uint8_t> format;
    const HRESULT hr = OutputFormat(&m_pInput->CurrentMediaType(), format);
    if (FAILED(hr))
    {
        return hr;
    }
    if (!pMediaType->SetFormat(format.data(), static_cast<ULONG>(format.size())))
    {
        return E_OUTOFMEMORY;
    }
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(format.data());
    // The subtype of a wave format tag: the tag in the common base GUID.
    GUID subtype = MEDIASUBTYPE_PCM;
    // IMA ADPCM, tag 17, becomes {00000011-0000-0010-8000-00AA00389B71}.
    subtype.Data1 = wfx->wFormatTag;
    pMediaType->SetType(&MEDIATYPE_Audio);
    pMediaType->SetSubtype(&subtype);
    pMediaType->SetFormatType(&FORMAT_WaveFormatEx);
    pMediaType->SetTemporalCompression(FALSE);
    pMediaType->SetSampleSize(wfx->nBlockAlign);
    return S_OK;
}

HRESULT CAcmCompressor::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    // The suggestion is worked out again and compared byte for byte, extra bytes included, so a
    // downstream filter cannot choose a variant of the format.
    std::vector<uint8_t> format;
    if (FAILED(OutputFormat(mtIn, format)) || !IsEqualGUID(*mtOut->FormatType(), FORMAT_WaveFormatEx) ||
        mtOut->FormatLength() != format.size() || std::memcmp(mtOut->Format(), format.data(), format.size()) != 0)
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
}

HRESULT CAcmCompressor::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp)
{
    const WAVEFORMATEX* out = reinterpret_cast<const WAVEFORMATEX*>(m_pOutput->CurrentMediaType().Format());
    if (out == NULL)
    {
        return E_UNEXPECTED;
    }
    // With 1024-byte blocks this asks for buffers of 16384 bytes, the largest piece DeliverBlocks
    // cuts.
    return RequestAllocatorBuffers(pAlloc, pProp, 4, kBlocksPerSample * out->nBlockAlign);
}

HRESULT CAcmCompressor::StartStreaming()
{
    const WAVEFORMATEX* in = PcmOf(&m_pInput->CurrentMediaType());
    const CMediaType& mtOut = m_pOutput->CurrentMediaType();
    if (in == NULL || mtOut.Format() == NULL)
    {
        return E_UNEXPECTED;
    }
    // Each run begins with a new time base and block count, so times do not carry over from the
    // last run.
    m_haveStart = false;
    m_blocksDelivered = 0;
    m_coded.clear();
    return m_encoder.Open(PcmCopy(in), std::vector<uint8_t>(mtOut.Format(), mtOut.Format() + mtOut.FormatLength()));
}

HRESULT CAcmCompressor::StopStreaming()
{
    m_encoder.Close();
    return S_OK;
}

// Sends the coded bytes in pieces of at most kBlocksPerSample blocks: 40 blocks go out as 16, 16
// and 8. Empty input sends nothing and returns S_OK.
HRESULT CAcmCompressor::DeliverBlocks(const std::vector<uint8_t>& coded)
{
    const WAVEFORMATEX* in = PcmOf(&m_pInput->CurrentMediaType());
    const DWORD block = m_encoder.CodedBlockBytes();
    // The PCM frames one coded block stands for: 2020 source bytes of 16-bit stereo, at 4 bytes a
    // frame, are 505 frames.
    const LONGLONG framesPerBlock = m_encoder.SourceBlockBytes() / in->nBlockAlign;
    const size_t chunk = kBlocksPerSample * block;
    for (size_t offset = 0; offset < coded.size(); offset += chunk)
    {
        const size_t size = std::min(chunk, coded.size() - offset);
        IMediaSample* pOut = NULL;
        HRESULT hr = m_pOutput->GetDeliveryBuffer(&pOut, NULL, NULL, 0);
        if (FAILED(hr))
        {
            return hr;
        }
        BYTE* pData = NULL;
        pOut->GetPointer(&pData);
        if (static_cast<size_t>(pOut->GetSize()) < size)
        {
            pOut->Release();
            return E_UNEXPECTED;
        }
        std::memcpy(pData, coded.data() + offset, size);
        pOut->SetActualDataLength(static_cast<long>(size));
        const LONGLONG blocks = static_cast<LONGLONG>(size / block);
        // Computed from the total block count rather than by adding durations, so rounding does
        // not build up. With 505 frames per block at 22050 Hz, the second sample of a run starts
        // 16 * 505 = 8080 frames in, at 3664399 units of 100 ns.
        REFERENCE_TIME start = m_firstStart + m_blocksDelivered * framesPerBlock * 10000000 / in->nSamplesPerSec;
        REFERENCE_TIME stop =
            m_firstStart + (m_blocksDelivered + blocks) * framesPerBlock * 10000000 / in->nSamplesPerSec;
        m_blocksDelivered += blocks;
        pOut->SetTime(&start, &stop);
        pOut->SetSyncPoint(TRUE);
        hr = m_pOutput->Deliver(pOut);
        pOut->Release();
        // S_FALSE stops the loop as well: a downstream pin returns it when it wants no more data.
        if (hr != S_OK)
        {
            return hr;
        }
    }
    return S_OK;
}

// Replaces the base class's one-in, one-out handling, since an input sample need not match a whole
// number of output samples.
HRESULT CAcmCompressor::Receive(IMediaSample* pSample)
{
    const AM_SAMPLE2_PROPERTIES* pProps = m_pInput->SampleProps();
    if (!m_haveStart)
    {
        m_haveStart = true;
        // Only the first sample's start is read; later times follow from the coded blocks. Without
        // a valid time the stream starts at 0.
        m_firstStart = (pProps->dwSampleFlags & AM_SAMPLE_TIMEVALID) ? pProps->tStart : 0;
    }
    BYTE* pData = NULL;
    HRESULT hr = pSample->GetPointer(&pData);
    if (FAILED(hr))
    {
        return hr;
    }
    m_coded.clear();
    hr = m_encoder.Encode(pData, static_cast<size_t>(pSample->GetActualDataLength()), m_coded);
    if (FAILED(hr))
    {
        // Tells the graph that streaming cannot go on, besides returning the error upstream.
        NotifyEvent(EC_ERRORABORT, hr, 0);
        return hr;
    }
    return DeliverBlocks(m_coded);
}

HRESULT CAcmCompressor::EndOfStream()
{
    m_coded.clear();
    // What the flush yields must go out before the base class passes the end on, as no data may
    // follow it.
    const HRESULT hr = m_encoder.Flush(m_coded);
    if (SUCCEEDED(hr))
    {
        DeliverBlocks(m_coded);
    }
    return CTransformFilter::EndOfStream();
}

HRESULT CAcmCompressor::EndFlush()
{
    // The encoder is reset before the base class passes the end of the flush downstream, so that
    // audio from before the flush does not mix with what comes next.
    m_encoder.Reset();
    return CTransformFilter::EndFlush();
}
