#include "CTestPushPin.h"

#include <algorithm>

#include "CTestPushSource.h"

CTestPushPin::CTestPushPin(HRESULT *phr, CTestPushSource *pSource)
    : CSourceStream(NAME("Test push pin"), phr, pSource, L"Output"),
      m_pSource(pSource),
      m_next(0),
      m_start(0),
      m_discontinuity(false)
{
}

STDMETHODIMP CTestPushPin::NonDelegatingQueryInterface(REFIID riid, void **ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking && m_pSource->m_plan.seekable) {
        return GetInterface(static_cast<IMediaSeeking *>(this), ppv);
    }
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CTestPushPin::GetMediaType(CMediaType *pmt)
{
    CAutoLock lock(m_pSource->pStateLock());
    return pmt->Set(m_pSource->m_plan.type);
}

HRESULT CTestPushPin::DecideBufferSize(IMemAllocator *pAlloc, ALLOCATOR_PROPERTIES *pRequest)
{
    pRequest->cBuffers = std::max<long>(pRequest->cBuffers, 4);
    pRequest->cbBuffer = std::max<long>(m_pSource->m_plan.bufferSize, 1);
    pRequest->cbAlign = std::max<long>(pRequest->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual;
    const HRESULT hr = pAlloc->SetProperties(pRequest, &actual);
    if (FAILED(hr)) {
        return hr;
    }
    return actual.cbBuffer < pRequest->cbBuffer ? E_FAIL : S_OK;
}

HRESULT CTestPushPin::OnThreadCreate()
{
    CAutoLock lock(&m_csPosition);
    m_next = m_start;
    return S_OK;
}

HRESULT CTestPushPin::FillBuffer(IMediaSample *pSample)
{
    const TestStreamPlan &plan = m_pSource->m_plan;
    CAutoLock lock(&m_csPosition);
    if (m_next >= plan.samples) {
        return S_FALSE;
    }
    BYTE *pData = NULL;
    const HRESULT hr = pSample->GetPointer(&pData);
    if (FAILED(hr)) {
        return hr;
    }
    pSample->SetActualDataLength(plan.fill(m_next, pData, pSample->GetSize()));
    REFERENCE_TIME start = plan.start(m_next);
    REFERENCE_TIME stop = plan.stop(m_next);
    pSample->SetTime(&start, &stop);
    pSample->SetSyncPoint(plan.sync(m_next));
    pSample->SetDiscontinuity(m_discontinuity);
    m_discontinuity = false;
    m_next++;
    return S_OK;
}

int CTestPushPin::SampleAt(REFERENCE_TIME time) const
{
    const TestStreamPlan &plan = m_pSource->m_plan;
    int n = 0;
    while (n < plan.samples && plan.stop(n) <= time) {
        n++;
    }
    return n;
}

STDMETHODIMP CTestPushPin::GetCapabilities(DWORD *pCapabilities)
{
    CheckPointer(pCapabilities, E_POINTER);
    *pCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration | AM_SEEKING_CanGetCurrentPos;
    return S_OK;
}

STDMETHODIMP CTestPushPin::CheckCapabilities(DWORD *pCapabilities)
{
    CheckPointer(pCapabilities, E_POINTER);
    DWORD ours = 0;
    GetCapabilities(&ours);
    const DWORD asked = *pCapabilities;
    *pCapabilities &= ours;
    return *pCapabilities == asked ? S_OK : (*pCapabilities != 0 ? S_FALSE : E_FAIL);
}

STDMETHODIMP CTestPushPin::IsFormatSupported(const GUID *pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    return IsEqualGUID(*pFormat, TIME_FORMAT_MEDIA_TIME) ? S_OK : S_FALSE;
}

STDMETHODIMP CTestPushPin::QueryPreferredFormat(GUID *pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    *pFormat = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CTestPushPin::GetTimeFormat(GUID *pFormat)
{
    return QueryPreferredFormat(pFormat);
}

STDMETHODIMP CTestPushPin::IsUsingTimeFormat(const GUID *pFormat)
{
    return IsFormatSupported(pFormat);
}

STDMETHODIMP CTestPushPin::SetTimeFormat(const GUID *pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    return IsEqualGUID(*pFormat, TIME_FORMAT_MEDIA_TIME) ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CTestPushPin::GetDuration(LONGLONG *pDuration)
{
    CheckPointer(pDuration, E_POINTER);
    const TestStreamPlan &plan = m_pSource->m_plan;
    *pDuration = plan.samples > 0 ? plan.stop(plan.samples - 1) : 0;
    return S_OK;
}

STDMETHODIMP CTestPushPin::GetStopPosition(LONGLONG *pStop)
{
    return GetDuration(pStop);
}

STDMETHODIMP CTestPushPin::GetCurrentPosition(LONGLONG *pCurrent)
{
    CheckPointer(pCurrent, E_POINTER);
    CAutoLock lock(&m_csPosition);
    if (m_next < m_pSource->m_plan.samples) {
        *pCurrent = m_pSource->m_plan.start(m_next);
        return S_OK;
    }
    return GetDuration(pCurrent);
}

STDMETHODIMP CTestPushPin::ConvertTimeFormat(LONGLONG *pTarget, const GUID *pTargetFormat, LONGLONG Source,
                                             const GUID *pSourceFormat)
{
    CheckPointer(pTarget, E_POINTER);
    if ((pTargetFormat != NULL && !IsEqualGUID(*pTargetFormat, TIME_FORMAT_MEDIA_TIME)) ||
        (pSourceFormat != NULL && !IsEqualGUID(*pSourceFormat, TIME_FORMAT_MEDIA_TIME))) {
        return E_INVALIDARG;
    }
    *pTarget = Source;
    return S_OK;
}

STDMETHODIMP CTestPushPin::SetPositions(LONGLONG *pCurrent, DWORD dwCurrentFlags, LONGLONG *, DWORD)
{
    if ((dwCurrentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_AbsolutePositioning) {
        return S_OK;
    }
    CheckPointer(pCurrent, E_POINTER);
    m_pSource->m_lastSeek = *pCurrent;
    const int first = SampleAt(*pCurrent) + m_pSource->m_plan.seekLead;

    // A running stream is flushed and restarted at the new sample.
    const bool streaming = ThreadExists();
    if (streaming) {
        DeliverBeginFlush();
        Stop();
        DeliverEndFlush();
    }
    {
        CAutoLock lock(&m_csPosition);
        m_start = first;
        m_next = first;
        m_discontinuity = true;
    }
    if (streaming) {
        Run();
    }
    return S_OK;
}

STDMETHODIMP CTestPushPin::GetPositions(LONGLONG *pCurrent, LONGLONG *pStop)
{
    if (pCurrent != NULL) {
        GetCurrentPosition(pCurrent);
    }
    return pStop != NULL ? GetStopPosition(pStop) : S_OK;
}

STDMETHODIMP CTestPushPin::GetAvailable(LONGLONG *pEarliest, LONGLONG *pLatest)
{
    if (pEarliest != NULL) {
        *pEarliest = 0;
    }
    return pLatest != NULL ? GetDuration(pLatest) : S_OK;
}

STDMETHODIMP CTestPushPin::SetRate(double dRate)
{
    return dRate == 1.0 ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CTestPushPin::GetRate(double *pdRate)
{
    CheckPointer(pdRate, E_POINTER);
    *pdRate = 1.0;
    return S_OK;
}

STDMETHODIMP CTestPushPin::GetPreroll(LONGLONG *pllPreroll)
{
    CheckPointer(pllPreroll, E_POINTER);
    *pllPreroll = 0;
    return S_OK;
}
