#include "CTestPushSource.h"

#include <new>

namespace {

// {38E68523-FACA-4FED-B6B4-77EBC57360E4}
const CLSID CLSID_TestPushSource = {0x38e68523, 0xfaca, 0x4fed, {0xb6, 0xb4, 0x77, 0xeb, 0xc5, 0x73, 0x60, 0xe4}};

} // namespace

class CTestPushPin : public CSourceStream {
public:
    CTestPushPin(HRESULT *phr, CTestPushSource *pSource)
        : CSourceStream(NAME("Test push pin"), phr, pSource, L"Output"), m_pSource(pSource), m_next(0)
    {
    }

    HRESULT GetMediaType(CMediaType *pmt) override { return pmt->Set(m_pSource->m_plan.type); }

    HRESULT DecideBufferSize(IMemAllocator *pAlloc, ALLOCATOR_PROPERTIES *pRequest) override
    {
        pRequest->cBuffers = 2;
        pRequest->cbBuffer = m_pSource->m_plan.bufferSize;
        if (pRequest->cbAlign == 0) {
            pRequest->cbAlign = 1;
        }
        ALLOCATOR_PROPERTIES actual;
        const HRESULT hr = pAlloc->SetProperties(pRequest, &actual);
        if (FAILED(hr)) {
            return hr;
        }
        return actual.cbBuffer < pRequest->cbBuffer ? E_FAIL : S_OK;
    }

    HRESULT OnThreadCreate() override
    {
        m_next = 0;
        return S_OK;
    }

    HRESULT FillBuffer(IMediaSample *pSample) override
    {
        const TestStreamPlan &plan = m_pSource->m_plan;
        if (m_next >= plan.samples) {
            return S_FALSE;
        }
        BYTE *pData = NULL;
        const HRESULT hr = pSample->GetPointer(&pData);
        if (FAILED(hr)) {
            return hr;
        }
        const long length = plan.fill(m_next, pData, pSample->GetSize());
        pSample->SetActualDataLength(length);
        REFERENCE_TIME start = plan.start(m_next);
        REFERENCE_TIME stop = plan.stop(m_next);
        pSample->SetTime(&start, &stop);
        pSample->SetSyncPoint(plan.sync(m_next));
        m_next++;
        return S_OK;
    }

private:
    CTestPushSource *m_pSource;
    int m_next;
};

CTestPushSource::CTestPushSource(const TestStreamPlan &plan, HRESULT *phr)
    : CSource(NAME("Test push source"), NULL, CLSID_TestPushSource), m_plan(plan)
{
    if (new (std::nothrow) CTestPushPin(phr, this) == NULL) {
        *phr = E_OUTOFMEMORY;
    }
}

HRESULT CTestPushSource::Create(const TestStreamPlan &plan, IBaseFilter **ppFilter)
{
    HRESULT hr = S_OK;
    CTestPushSource *pSource = new (std::nothrow) CTestPushSource(plan, &hr);
    if (pSource == NULL) {
        return E_OUTOFMEMORY;
    }
    pSource->NonDelegatingAddRef();
    if (SUCCEEDED(hr)) {
        hr = pSource->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void **>(ppFilter));
    }
    pSource->NonDelegatingRelease();
    return hr;
}

void MakeVideoType(CMediaType *pmt, const GUID &subtype, WORD bitCount, DWORD compression, long width, long height,
                   REFERENCE_TIME frameTime, const DWORD *masks)
{
    const ULONG size = sizeof(VIDEOINFOHEADER) + (masks != NULL ? 3 * sizeof(DWORD) : 0);
    BYTE *format = pmt->AllocFormatBuffer(size);
    ZeroMemory(format, size);
    VIDEOINFOHEADER *pvi = reinterpret_cast<VIDEOINFOHEADER *>(format);
    pvi->AvgTimePerFrame = frameTime;
    BITMAPINFOHEADER &bih = pvi->bmiHeader;
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = bitCount;
    bih.biCompression = compression;
    bih.biSizeImage = ((width * bitCount + 31) / 32) * 4 * labs(height);
    if (masks != NULL) {
        CopyMemory(format + sizeof(VIDEOINFOHEADER), masks, 3 * sizeof(DWORD));
    }
    pmt->SetType(&MEDIATYPE_Video);
    pmt->SetSubtype(&subtype);
    pmt->SetFormatType(&FORMAT_VideoInfo);
    const bool uncompressed = compression == BI_RGB || compression == BI_BITFIELDS;
    pmt->SetTemporalCompression(!uncompressed);
    if (uncompressed) {
        pmt->SetSampleSize(bih.biSizeImage);
    } else {
        pmt->SetVariableSize();
    }
}

void MakePcmType(CMediaType *pmt, DWORD rate, WORD channels, WORD bits)
{
    WAVEFORMATEX *wfx = reinterpret_cast<WAVEFORMATEX *>(pmt->AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    wfx->wFormatTag = WAVE_FORMAT_PCM;
    wfx->nChannels = channels;
    wfx->nSamplesPerSec = rate;
    wfx->wBitsPerSample = bits;
    wfx->nBlockAlign = static_cast<WORD>(channels * bits / 8);
    wfx->nAvgBytesPerSec = rate * wfx->nBlockAlign;
    wfx->cbSize = 0;
    pmt->SetType(&MEDIATYPE_Audio);
    pmt->SetSubtype(&MEDIASUBTYPE_PCM);
    pmt->SetFormatType(&FORMAT_WaveFormatEx);
    pmt->SetSampleSize(wfx->nBlockAlign);
    pmt->SetTemporalCompression(FALSE);
}
