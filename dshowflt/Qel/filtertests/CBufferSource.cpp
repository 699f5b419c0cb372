/*
 * Streams a prepared list of buffers from a DirectShow push source and lets the graph seek in it.
 * The filter owns the media type, the buffers and their common duration, and its stream copies
 * them one by one into samples on a worker thread. The position is an index shared by that thread
 * and the seeking calls under m_csPosition. SetStream belongs before the connection, when type and
 * buffer size are read, and not during streaming, because FillBuffer reads the list under a
 * different lock.
 */
#include "CBufferSource.h"

#include <new>

namespace {

// {8D3A0101-5E7B-4C1A-9F00-4B6F5A7E0001}
const CLSID CLSID_BufferSource = {0x8D3A0101, 0x5E7B, 0x4C1A, {0x9F, 0x00, 0x4B, 0x6F, 0x5A, 0x7E, 0x00, 0x01}};

}  // namespace

CBufferSource *CBufferSource::Create()
{
    HRESULT hr = S_OK;
    CBufferSource *pSource = new (std::nothrow) CBufferSource(&hr);
    // The constructor reports failure through hr, so an allocated object can still be unusable.
    if (pSource != NULL && FAILED(hr)) {
        delete pSource;
        return NULL;
    }
    if (pSource != NULL) {
        // A new base class object starts with a count of 0. This is the caller's reference, which
        // the caller must release.
        pSource->NonDelegatingAddRef();
    }
    return pSource;
}

// The duration starts at 1 so that a seek before SetStream does not divide by zero. A last seek of
// -1 means none has happened.
CBufferSource::CBufferSource(HRESULT *phr)
    : CSource(NAME("Buffer source"), NULL, CLSID_BufferSource), m_duration(1), m_seekLead(0), m_lastSeek(-1)
{
    // The pointer is not kept because the stream's base constructor adds it to the filter, which
    // deletes it in its own destructor.
    if (new (std::nothrow) CBufferSourceStream(phr, this) == NULL) {
        *phr = E_OUTOFMEMORY;
    }
}

// Copies the type and the list. The duration must not be 0, since seeks divide by it.
void CBufferSource::SetStream(const CMediaType &mt, const std::vector<std::vector<BYTE>> &buffers,
                              REFERENCE_TIME duration)
{
    CAutoLock lock(pStateLock());
    m_mt = mt;
    m_buffers = buffers;
    m_duration = duration;
}

CBufferSourceStream::CBufferSourceStream(HRESULT *phr, CBufferSource *pParent)
    : CSourceStream(NAME("Buffer source stream"), phr, pParent, L"Output"),
      m_pSource(pParent),
      m_next(0),
      m_start(0),
      m_discontinuity(false)
{
}

STDMETHODIMP CBufferSourceStream::NonDelegatingQueryInterface(REFIID riid, void **ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking) {
        return GetInterface(static_cast<IMediaSeeking *>(this), ppv);
    }
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CBufferSourceStream::GetMediaType(CMediaType *pmt)
{
    CAutoLock lock(m_pSource->pStateLock());
    *pmt = m_pSource->m_mt;
    return S_OK;
}

HRESULT CBufferSourceStream::DecideBufferSize(IMemAllocator *pAlloc, ALLOCATOR_PROPERTIES *pRequest)
{
    // Starting at 1 keeps the request above zero for an empty list. Buffers of 10, 300 and 20
    // bytes ask for 300.
    size_t largest = 1;
    for (const std::vector<BYTE> &b : m_pSource->m_buffers) {
        largest = b.size() > largest ? b.size() : largest;
    }
    pRequest->cBuffers = 4;
    pRequest->cbBuffer = static_cast<long>(largest);
    pRequest->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual;
    const HRESULT hr = pAlloc->SetProperties(pRequest, &actual);
    if (FAILED(hr)) {
        return hr;
    }
    // The allocator may settle on other values. FillBuffer copies without a size check, so a
    // smaller buffer has to fail the connection here.
    return actual.cbBuffer < pRequest->cbBuffer ? E_FAIL : S_OK;
}

// A new worker thread begins at the last seek target, so stopping and running again replays from
// there instead of resuming.
HRESULT CBufferSourceStream::OnThreadCreate()
{
    CAutoLock lock(&m_csPosition);
    m_next = m_start;
    return S_OK;
}

HRESULT CBufferSourceStream::FillBuffer(IMediaSample *pSample)
{
    CAutoLock lock(&m_csPosition);
    // S_FALSE makes the base class send end of stream. A seek past the end arrives here too.
    if (m_next >= m_pSource->m_buffers.size()) {
        return S_FALSE;
    }
    const std::vector<BYTE> &buffer = m_pSource->m_buffers[m_next];
    BYTE *pData = NULL;
    HRESULT hr = pSample->GetPointer(&pData);
    if (FAILED(hr)) {
        return hr;
    }
    CopyMemory(pData, buffer.data(), buffer.size());
    pSample->SetActualDataLength(static_cast<long>(buffer.size()));
    // Stamps count from the start of the list even after a seek: index 3 with duration 200000 runs
    // from 600000 to 800000.
    REFERENCE_TIME tStart = static_cast<REFERENCE_TIME>(m_next) * m_pSource->m_duration;
    REFERENCE_TIME tStop = tStart + m_pSource->m_duration;
    pSample->SetTime(&tStart, &tStop);
    pSample->SetSyncPoint(TRUE);
    // Just the first sample after a seek carries the mark.
    pSample->SetDiscontinuity(m_discontinuity);
    m_discontinuity = false;
    m_next++;
    return S_OK;
}

STDMETHODIMP CBufferSourceStream::GetCapabilities(DWORD *pCapabilities)
{
    CheckPointer(pCapabilities, E_POINTER);
    *pCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration | AM_SEEKING_CanGetCurrentPos;
    return S_OK;
}

STDMETHODIMP CBufferSourceStream::CheckCapabilities(DWORD *pCapabilities)
{
    CheckPointer(pCapabilities, E_POINTER);
    DWORD ours = 0;
    GetCapabilities(&ours);
    const DWORD asked = *pCapabilities;
    *pCapabilities &= ours;
    // S_OK means all requested bits are supported, S_FALSE some, E_FAIL none. A request of 0
    // counts as fully met.
    return *pCapabilities == asked ? S_OK : (*pCapabilities != 0 ? S_FALSE : E_FAIL);
}

STDMETHODIMP CBufferSourceStream::IsFormatSupported(const GUID *pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    return IsEqualGUID(*pFormat, TIME_FORMAT_MEDIA_TIME) ? S_OK : S_FALSE;
}

STDMETHODIMP CBufferSourceStream::QueryPreferredFormat(GUID *pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    *pFormat = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CBufferSourceStream::GetTimeFormat(GUID *pFormat)
{
    return QueryPreferredFormat(pFormat);
}

STDMETHODIMP CBufferSourceStream::IsUsingTimeFormat(const GUID *pFormat)
{
    return IsFormatSupported(pFormat);
}

STDMETHODIMP CBufferSourceStream::SetTimeFormat(const GUID *pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    return IsEqualGUID(*pFormat, TIME_FORMAT_MEDIA_TIME) ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CBufferSourceStream::GetDuration(LONGLONG *pDuration)
{
    CheckPointer(pDuration, E_POINTER);
    *pDuration = static_cast<LONGLONG>(m_pSource->m_buffers.size()) * m_pSource->m_duration;
    return S_OK;
}

// No stop position can be set, so it is the end of the list.
STDMETHODIMP CBufferSourceStream::GetStopPosition(LONGLONG *pStop)
{
    return GetDuration(pStop);
}

// Reports the next buffer to be filled, not what is being rendered: after two buffers it is twice
// the duration.
STDMETHODIMP CBufferSourceStream::GetCurrentPosition(LONGLONG *pCurrent)
{
    CheckPointer(pCurrent, E_POINTER);
    CAutoLock lock(&m_csPosition);
    *pCurrent = static_cast<LONGLONG>(m_next) * m_pSource->m_duration;
    return S_OK;
}

// Media time is the one format offered, so the value passes through and the format arguments are
// ignored.
STDMETHODIMP CBufferSourceStream::ConvertTimeFormat(LONGLONG *pTarget, const GUID *, LONGLONG Source, const GUID *)
{
    CheckPointer(pTarget, E_POINTER);
    *pTarget = Source;
    return S_OK;
}

STDMETHODIMP CBufferSourceStream::SetPositions(LONGLONG *pCurrent, DWORD dwCurrentFlags, LONGLONG *, DWORD)
{
    // Relative or absent positioning is accepted without effect, and the stop arguments are
    // ignored.
    if ((dwCurrentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_AbsolutePositioning) {
        return S_OK;
    }
    CheckPointer(pCurrent, E_POINTER);
    // Keeps the time as requested, before rounding to a buffer and adding the lead. With duration
    // 100 and lead 1, a seek to 250 starts at buffer 2 + 1 = 3.
    m_pSource->m_lastSeek = *pCurrent;
    const size_t first = static_cast<size_t>(*pCurrent / m_pSource->m_duration + m_pSource->m_seekLead);
    const bool streaming = ThreadExists();
    if (streaming) {
        // The flush must begin first: it frees a worker blocked downstream, so that Stop can get
        // its answer. It ends after Stop, so no old sample can follow it.
        DeliverBeginFlush();
        Stop();
        DeliverEndFlush();
    }
    {
        // Taken only after Stop, because a worker waiting for this lock in FillBuffer could never
        // answer.
        CAutoLock lock(&m_csPosition);
        // m_start serves a thread created later. m_next serves the existing one, since Run only
        // wakes it and does not pass through OnThreadCreate.
        m_start = first;
        m_next = first;
        m_discontinuity = true;
    }
    if (streaming) {
        Run();
    }
    return S_OK;
}

// Either pointer may be NULL when the caller wants just the other value.
STDMETHODIMP CBufferSourceStream::GetPositions(LONGLONG *pCurrent, LONGLONG *pStop)
{
    if (pCurrent != NULL) {
        GetCurrentPosition(pCurrent);
    }
    return pStop != NULL ? GetStopPosition(pStop) : S_OK;
}

STDMETHODIMP CBufferSourceStream::GetAvailable(LONGLONG *pEarliest, LONGLONG *pLatest)
{
    if (pEarliest != NULL) {
        *pEarliest = 0;
    }
    return pLatest != NULL ? GetDuration(pLatest) : S_OK;
}

STDMETHODIMP CBufferSourceStream::SetRate(double dRate)
{
    return dRate == 1.0 ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CBufferSourceStream::GetRate(double *pdRate)
{
    CheckPointer(pdRate, E_POINTER);
    *pdRate = 1.0;
    return S_OK;
}

STDMETHODIMP CBufferSourceStream::GetPreroll(LONGLONG *pllPreroll)
{
    CheckPointer(pllPreroll, E_POINTER);
    *pllPreroll = 0;
    return S_OK;
}
