#include "CTestPushPin.h"

#include <algorithm>

#include "CTestPushSource.h"

CTestPushPin::CTestPushPin(HRESULT* phr, CTestPushSource* pSource)
    : CSourceStream(NAME("Test push pin"), phr, pSource, L"Output"), m_pSource(pSource), m_next(0), m_start(0),
      m_discontinuity(false), m_playStartMs(0), m_playFirst(0)
{
}

STDMETHODIMP CTestPushPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking && m_pSource->m_plan.seekable)
    {
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    }
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CTestPushPin::GetMediaType(CMediaType* pmt)
{
    CAutoLock lock(m_pSource->pStateLock());
    return pmt->Set(m_pSource->m_plan.type);
}

HRESULT CTestPushPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    return RequestAllocatorBuffers(pAlloc, pRequest, std::max<long>(pRequest->cBuffers, 4),
                                   std::max<long>(m_pSource->m_plan.bufferSize, 1));
}

HRESULT CTestPushPin::OnThreadCreate()
{
    CAutoLock lock(&m_csPosition);
    m_next = m_start;
    return S_OK;
}

HRESULT CTestPushPin::OnThreadStartPlay()
{
    CAutoLock lock(&m_csPosition);
    m_playStartMs = GetTickCount64();
    m_playFirst = m_next;
    return S_OK;
}

void CTestPushPin::WaitForSampleTime()
{
    const TestStreamPlan& plan = m_pSource->m_plan;
    LONGLONG waitMs = 0;
    {
        CAutoLock lock(&m_csPosition);
        if (m_next >= plan.samples)
        {
            return;
        }
        const LONGLONG dueMs = (plan.start(m_next) - plan.start(m_playFirst)) / 10000;
        waitMs = dueMs - static_cast<LONGLONG>(GetTickCount64() - m_playStartMs);
    }
    // The stream's own pace, not a test waiting for a result.
    if (waitMs > 0)
    {
        Sleep(static_cast<DWORD>(waitMs));
    }
}

HRESULT CTestPushPin::FillBuffer(IMediaSample* pSample)
{
    const TestStreamPlan& plan = m_pSource->m_plan;
    if (plan.realTime)
    {
        WaitForSampleTime();
    }
    CAutoLock lock(&m_csPosition);
    if (m_next >= plan.samples)
    {
        return S_FALSE;
    }
    BYTE* pData = NULL;
    const HRESULT hr = pSample->GetPointer(&pData);
    if (FAILED(hr))
    {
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
    const TestStreamPlan& plan = m_pSource->m_plan;
    int n = 0;
    while (n < plan.samples && plan.stop(n) <= time)
    {
        n++;
    }
    return n;
}

STDMETHODIMP CTestPushPin::GetDuration(LONGLONG* pDuration)
{
    CheckPointer(pDuration, E_POINTER);
    const TestStreamPlan& plan = m_pSource->m_plan;
    *pDuration = plan.samples > 0 ? plan.stop(plan.samples - 1) : 0;
    return S_OK;
}

STDMETHODIMP CTestPushPin::GetCurrentPosition(LONGLONG* pCurrent)
{
    CheckPointer(pCurrent, E_POINTER);
    CAutoLock lock(&m_csPosition);
    if (m_next < m_pSource->m_plan.samples)
    {
        *pCurrent = m_pSource->m_plan.start(m_next);
        return S_OK;
    }
    return GetDuration(pCurrent);
}

STDMETHODIMP CTestPushPin::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG*, DWORD)
{
    if ((dwCurrentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_AbsolutePositioning)
    {
        return S_OK;
    }
    CheckPointer(pCurrent, E_POINTER);
    m_pSource->m_lastSeek = *pCurrent;
    const int first = SampleAt(*pCurrent) + m_pSource->m_plan.seekLead;

    // A running stream is flushed and restarted at the new sample.
    const bool streaming = ThreadExists();
    if (streaming)
    {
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
    if (streaming)
    {
        Run();
    }
    return S_OK;
}
