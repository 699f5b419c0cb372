/*
 * Produces numbered video frames on the worker thread of a CSourceStream until the frame limit is
 * reached. The filter holds the settings and the record of seeks, and the stream pin reads and
 * writes them through m_pSource. The pin's m_csFrame guards the frame counters, which the worker
 * advances and a seek moves. The frame limit is also what the filter saves and loads.
 */
#include "CTestSource.h"

#include <new>

#include "TestIds.h"

CUnknown* CALLBACK CTestSource::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CTestSource* pFilter = new (std::nothrow) CTestSource(pUnk, phr);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    // Several bases derive from CUnknown, so the conversion has to name the path through CSource.
    return static_cast<CSource*>(pFilter);
}

CTestSource::CTestSource(LPUNKNOWN pUnk, HRESULT* phr)
    : CSource(NAME("Test source"), pUnk, CLSID_TestSource), CPersistStream(pUnk, phr), m_frameLimit(30),
      m_subtype(MEDIASUBTYPE_RGB24), m_bitCount(24), m_framePauseMs(0), m_lastSeek(-1), m_seekCount(0)
{
    // The pointer is not kept because the CSourceStream constructor adds the pin to its CSource,
    // which also deletes it.
    if (new (std::nothrow) CTestSourceStream(phr, this) == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
}

STDMETHODIMP CTestSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IKMAVBase)
    {
        return GetInterface(static_cast<IKMAVBase*>(this), ppv);
    }
    if (riid == IID_IPersistStream)
    {
        return GetInterface(static_cast<IPersistStream*>(this), ppv);
    }
    // IDispatch leads to IKMMCommon; the test control's dispatch interface is reached through its
    // own id only.
    if (riid == IID_IDispatch || riid == IID_IKMMCommon)
    {
        return GetInterface(static_cast<IKMMCommon*>(this), ppv);
    }
    if (riid == IID_ITestSourceControl)
    {
        return GetInterface(static_cast<ITestSourceControl*>(this), ppv);
    }
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CTestSource::GetClassID(CLSID* pClsID)
{
    // Both the filter and CPersistStream bring in GetClassID; this one override answers for both.
    return CSource::GetClassID(pClsID);
}

STDMETHODIMP CTestSource::GetFilterName(BSTR* pName)
{
    CheckPointer(pName, E_POINTER);
    *pName = SysAllocString(L"Kova Test Source");
    return *pName != NULL ? S_OK : E_OUTOFMEMORY;
}

HRESULT CTestSource::FilterName(BSTR* pName)
{
    return GetFilterName(pName);
}

HRESULT CTestSource::OutputPinsCount(LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    *pVal = GetPinCount();
    return S_OK;
}

STDMETHODIMP CTestSource::get_FrameLimit(LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    *pVal = m_frameLimit;
    return S_OK;
}

STDMETHODIMP CTestSource::put_FrameLimit(LONG newVal)
{
    m_frameLimit = newVal;
    // Marks the filter as needing a save. ReadFromStream sets the field directly, so loading does
    // not pass through here.
    SetDirty(TRUE);
    return S_OK;
}

HRESULT CTestSource::WriteToStream(IStream* pStream)
{
    const LONG limit = m_frameLimit;
    return pStream->Write(&limit, sizeof(limit), NULL);
}

HRESULT CTestSource::ReadFromStream(IStream* pStream)
{
    LONG limit = 0;
    ULONG read = 0;
    const HRESULT hr = pStream->Read(&limit, sizeof(limit), &read);
    if (FAILED(hr))
    {
        return hr;
    }
    // A read can succeed and still come up short: 2 bytes out of 4 give E_FAIL, and the old limit
    // stays.
    if (read != sizeof(limit))
    {
        return E_FAIL;
    }
    m_frameLimit = limit;
    return S_OK;
}

void CTestSource::SetOfferedType(const GUID& subtype, WORD bitCount)
{
    // GetMediaType takes the same lock, so it never pairs a new subtype with an old bit count.
    CAutoLock lock(pStateLock());
    m_subtype = subtype;
    m_bitCount = bitCount;
}

CTestSourceStream::CTestSourceStream(HRESULT* phr, CTestSource* pParent)
    : CSourceStream(NAME("Test source stream"), phr, pParent, L"Output"), m_pSource(pParent), m_frame(0),
      m_startFrame(0), m_bDiscontinuity(false)
{
}

STDMETHODIMP CTestSourceStream::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking)
    {
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    }
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CTestSourceStream::GetMediaType(CMediaType* pmt)
{
    CAutoLock lock(m_pSource->pStateLock());
    return MakeTestVideoType(pmt, m_pSource->m_subtype, m_pSource->m_bitCount);
}

HRESULT CTestSourceStream::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest)
{
    return RequestAllocatorBuffers(pAlloc, pRequest, 2, static_cast<long>(m_mt.GetSampleSize()));
}

HRESULT CTestSourceStream::OnThreadCreate()
{
    CAutoLock lock(&m_csFrame);
    // A new worker thread begins at the frame of the last seek, or at 0 if there was none, so
    // stopping and starting again replays from there.
    m_frame = m_startFrame;
    return S_OK;
}

HRESULT CTestSourceStream::FillBuffer(IMediaSample* pSample)
{
    // The pause comes before the lock, so a seek or a position query need not wait for it.
    const DWORD pause = m_pSource->m_framePauseMs;
    if (pause != 0)
    {
        Sleep(pause);
    }
    CAutoLock lock(&m_csFrame);
    // S_FALSE makes the base class send end of stream. A limit of 30 delivers frames 0 to 29 when
    // starting from 0.
    if (m_frame >= m_pSource->m_frameLimit)
    {
        return S_FALSE;
    }
    BYTE* pData = NULL;
    HRESULT hr = pSample->GetPointer(&pData);
    if (FAILED(hr))
    {
        return hr;
    }
    const long size = pSample->GetSize();
    ZeroMemory(pData, size);
    CopyMemory(pData, &m_frame, sizeof(m_frame));
    pSample->SetActualDataLength(size);
    // Times count from the start frame: after a seek to frame 10, frame 10 starts at 0 and frame
    // 12 at 2 x TEST_FRAME_TIME.
    REFERENCE_TIME tStart = (m_frame - m_startFrame) * TEST_FRAME_TIME;
    REFERENCE_TIME tStop = tStart + TEST_FRAME_TIME;
    pSample->SetTime(&tStart, &tStop);
    pSample->SetSyncPoint(m_frame % 3 == 0);
    pSample->SetDiscontinuity(m_bDiscontinuity);
    // Only the first frame after a seek carries the discontinuity.
    m_bDiscontinuity = false;
    m_frame++;
    return S_OK;
}

STDMETHODIMP CTestSourceStream::GetDuration(LONGLONG* pDuration)
{
    CheckPointer(pDuration, E_POINTER);
    *pDuration = m_pSource->m_frameLimit * TEST_FRAME_TIME;
    return S_OK;
}

STDMETHODIMP CTestSourceStream::GetCurrentPosition(LONGLONG* pCurrent)
{
    CheckPointer(pCurrent, E_POINTER);
    CAutoLock lock(&m_csFrame);
    *pCurrent = m_frame * TEST_FRAME_TIME;
    return S_OK;
}

// Acts on absolute current positions only. Other modes return S_OK without moving the stream, and
// the stop position is ignored.
STDMETHODIMP CTestSourceStream::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG*, DWORD)
{
    if ((dwCurrentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_AbsolutePositioning)
    {
        return S_OK;
    }
    CheckPointer(pCurrent, E_POINTER);
    m_pSource->m_lastSeek = *pCurrent;
    InterlockedIncrement(&m_pSource->m_seekCount);
    // The division drops the remainder: a position of 2.5 frame times restarts at frame 2.
    const LONG frame = static_cast<LONG>(*pCurrent / TEST_FRAME_TIME);

    // A running stream is flushed and restarted from the new frame.
    const bool streaming = ThreadExists();
    if (streaming)
    {
        // The flush frees a worker blocked downstream; without it Stop, which waits for that
        // worker, might not return.
        DeliverBeginFlush();
        Stop();
        DeliverEndFlush();
    }
    {
        CAutoLock lock(&m_csFrame);
        m_startFrame = frame;
        // Run reuses the existing thread without another OnThreadCreate, so the current frame has
        // to be set here as well.
        m_frame = frame;
        m_bDiscontinuity = true;
    }
    if (streaming)
    {
        // The segment must go out before Run, ahead of the first sample that belongs to it.
        DeliverNewSegment(*pCurrent, m_pSource->m_frameLimit * TEST_FRAME_TIME, 1.0);
        Run();
    }
    return S_OK;
}

CTestSourceStream* CTestSource::Stream()
{
    return static_cast<CTestSourceStream*>(m_paStreams[0]);
}
