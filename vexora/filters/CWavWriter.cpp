#include "CWavWriter.h"

#include <algorithm>
#include <new>

#include "VexoraFilterIds.h"

CUnknown* CALLBACK CWavWriter::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CWavWriter* pFilter = new (std::nothrow) CWavWriter(pUnk, phr);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return static_cast<CBaseFilter*>(pFilter);
}

CWavWriter::CWavWriter(LPUNKNOWN pUnk, HRESULT* phr)
    : CFileSinkFilter(NAME("Vexora WAV writer"), pUnk, CLSID_VexoraWavWriter, 1, phr)
{
}

HRESULT CWavWriter::CheckInputType(const CMediaType* pmt)
{
    if (!IsEqualGUID(*pmt->Type(), MEDIATYPE_Audio) || !IsEqualGUID(*pmt->FormatType(), FORMAT_WaveFormatEx) ||
        pmt->Format() == NULL || pmt->FormatLength() < sizeof(WAVEFORMATEX))
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(pmt->Format());
    const bool complete =
        wfx->wFormatTag == WAVE_FORMAT_PCM || pmt->FormatLength() >= sizeof(WAVEFORMATEX) + wfx->cbSize;
    return complete && wfx->nBlockAlign != 0 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CWavWriter::OpenFile(const std::wstring& path, const std::vector<CFileSinkInputPin*>& streams)
{
    const CMediaType& mt = streams[0]->CurrentMediaType();
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(mt.Format());
    // A PCM type may come as a bare 16-byte PCMWAVEFORMAT; the file always carries cbSize.
    const bool bare = wfx->wFormatTag == WAVE_FORMAT_PCM || mt.FormatLength() < sizeof(WAVEFORMATEX);
    const WORD extra = bare ? 0 : wfx->cbSize;
    std::vector<uint8_t> format(sizeof(WAVEFORMATEX) + extra, 0);
    CopyMemory(format.data(), mt.Format(), std::min<size_t>(mt.FormatLength(), format.size()));
    reinterpret_cast<WAVEFORMATEX*>(format.data())->cbSize = extra;
    return m_writer.Open(path, format);
}

HRESULT CWavWriter::WriteSample(int, IMediaSample* pSample)
{
    BYTE* pData = NULL;
    const HRESULT hr = pSample->GetPointer(&pData);
    if (FAILED(hr))
    {
        return hr;
    }
    const long size = pSample->GetActualDataLength();
    return size < 0 ? E_UNEXPECTED : m_writer.Write(pData, static_cast<uint32_t>(size));
}

HRESULT CWavWriter::CloseFile(bool failed)
{
    if (failed)
    {
        m_writer.FinishAfterFailure();
        return S_OK;
    }
    return m_writer.Finish();
}
