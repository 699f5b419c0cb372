/*
 * The streaming thread turns the source's plan into samples, with m_next as the number of the
 * sample to send next. OnThreadCreate sets it from m_start, OnThreadStartPlay notes the clock for
 * a real-time plan, and FillBuffer advances it until the plan runs out. Seeking calls arrive on
 * other threads, so the position fields are guarded by m_csPosition.
 */
#include "CTestPushPin.h"

#include <algorithm>

#include "CTestPushSource.h"

CTestPushPin::CTestPushPin(HRESULT* phr, CTestPushSource* pSource, size_t index, LPCWSTR name)
    : CSourceStream(NAME("Test push pin"), phr, pSource, name), m_pSource(pSource), m_index(index), m_next(0),
      m_start(0), m_discontinuity(false), m_playStartMs(0), m_playFirst(0)
{
}

const TestStreamPlan& CTestPushPin::Plan() const
{
    // A reference into the source's own list, so the plan must not be replaced while it is in use.
    return m_pSource->m_plans[m_index];
}

STDMETHODIMP CTestPushPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking && Plan().seekable)
    {
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    }
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CTestPushPin::GetMediaType(CMediaType* pmt)
{
    CAutoLock lock(m_pSource->pStateLock());
    return pmt->Set(Plan().type);
}

HRESULT CTestPushPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    return RequestAllocatorBuffers(pAlloc, pRequest, std::max<long>(pRequest->cBuffers, 4),
                                   std::max<long>(Plan().bufferSize, 1));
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
    // Due times are measured from this sample, so playing from the middle of the plan starts at
    // once.
    m_playFirst = m_next;
    return S_OK;
}

void CTestPushPin::WaitForSampleTime()
{
    const TestStreamPlan& plan = Plan();
    LONGLONG waitMs = 0;
    {
        CAutoLock lock(&m_csPosition);
        if (m_next >= plan.samples)
        {
            return;
        }
        // Times are in units of 100 ns, 10000 to the millisecond. A sample starting 1200000 units
        // after the first is due at 120 ms; if 50 ms have passed the wait is 70 ms, and a late
        // sample has a negative wait and goes out at once.
        const LONGLONG dueMs = (plan.start(m_next) - plan.start(m_playFirst)) / 10000;
        waitMs = dueMs - static_cast<LONGLONG>(GetTickCount64() - m_playStartMs);
    }
    // The stream's own pace, not a test waiting for a result.
    if (waitMs > 0)
    {
        // Sleeps outside the lock, so position queries are not held up.
        Sleep(static_cast<DWORD>(waitMs));
    }
}

HRESULT CTestPushPin::FillBuffer(IMediaSample* pSample)
{
    const TestStreamPlan& plan = Plan();
    if (plan.realTime)
    {
        WaitForSampleTime();
    }
    CAutoLock lock(&m_csPosition);
    if (m_next >= plan.samples)
    {
        // S_FALSE makes the base class send the end of the stream.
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
    const TestStreamPlan& plan = Plan();
    int n = 0;
    // With samples of 400000 units from 0, time 399999 gives sample 0 and time 400000 gives sample
    // 1. A time at or past the end gives the sample count.
    while (n < plan.samples && plan.stop(n) <= time)
    {
        n++;
    }
    return n;
}

STDMETHODIMP CTestPushPin::GetDuration(LONGLONG* pDuration)
{
    CheckPointer(pDuration, E_POINTER);
    const TestStreamPlan& plan = Plan();
    *pDuration = plan.samples > 0 ? plan.stop(plan.samples - 1) : 0;
    return S_OK;
}

STDMETHODIMP CTestPushPin::GetCurrentPosition(LONGLONG* pCurrent)
{
    CheckPointer(pCurrent, E_POINTER);
    CAutoLock lock(&m_csPosition);
    if (m_next < Plan().samples)
    {
        *pCurrent = Plan().start(m_next);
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
    const int first = SampleAt(*pCurrent) + Plan().seekLead;

    // A running stream is flushed and restarted at the new sample.
    const bool streaming = ThreadExists();
    if (streaming)
    {
        // The flush frees a thread blocked downstream, so that Stop can wait for it to leave its
        // loop. The flush ends only after that, so no old sample can follow it.
        DeliverBeginFlush();
        Stop();
        DeliverEndFlush();
    }
    {
        CAutoLock lock(&m_csPosition);
        // Both are set: Run restarts the loop of the existing thread without OnThreadCreate, while
        // m_start serves threads created later.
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
