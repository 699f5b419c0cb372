/*
 * Takes samples for an input pin and decides whether each may go on. Receive first asks
 * CheckStreaming, then gathers the sample's properties in m_SampleProps and checks a type change
 * before accepting. Three flags steer this: flushing, run-time error and end of stream; EndFlush
 * and Inactive clear them all. The allocator is created on request or supplied through
 * NotifyAllocator, held by one reference, and let go in BreakConnect or the destructor.
 */
#include "CBaseInputPin.h"

#include "CAutoLock.h"
#include "GuardedCall.h"
#include "MediaTypeFunctions.h"

CBaseInputPin::CBaseInputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName)
    : CBasePin(pObjectName, pFilter, pLock, phr, pName, PINDIR_INPUT), m_pAllocator(NULL), m_bReadOnly(FALSE),
      m_bFlushing(FALSE), m_bAtEndOfStream(false)
{
    ZeroMemory(&m_SampleProps, sizeof(m_SampleProps));
}

CBaseInputPin::~CBaseInputPin()
{
    if (m_pAllocator != NULL)
    {
        m_pAllocator->Release();
    }
}

STDMETHODIMP CBaseInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMemInputPin)
    {
        return GetInterface(static_cast<IMemInputPin*>(this), ppv);
    }
    return CBasePin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** ppAllocator)
{
    CheckPointer(ppAllocator, E_POINTER);
    CAutoLock lock(m_pLock);
    // Created at the first request only; later calls hand out the same object unless
    // NotifyAllocator has put another in its place.
    if (m_pAllocator == NULL)
    {
        const HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, NULL, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                            reinterpret_cast<void**>(&m_pAllocator));
        if (FAILED(hr))
        {
            m_pAllocator = NULL;
            *ppAllocator = NULL;
            return hr;
        }
    }
    *ppAllocator = m_pAllocator;
    m_pAllocator->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly)
{
    CheckPointer(pAllocator, E_POINTER);
    CAutoLock lock(m_pLock);
    // Referenced first because the pin may be given the allocator it already holds.
    pAllocator->AddRef();
    if (m_pAllocator != NULL)
    {
        m_pAllocator->Release();
    }
    m_pAllocator = pAllocator;
    // Reduced to 0 or 1 before narrowing: a BOOL of 256 cast straight to BYTE would become 0.
    m_bReadOnly = static_cast<BYTE>(bReadOnly != FALSE);
    return S_OK;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*)
{
    return E_NOTIMPL;
}

HRESULT CBaseInputPin::CheckStreaming()
{
    if (IsStopped())
    {
        return VFW_E_WRONG_STATE;
    }
    // Flushing is tested before the two flags below, so during a flush the answer is S_FALSE, a
    // success code, even after an error. Callers must therefore compare with S_OK and not use
    // SUCCEEDED.
    if (m_bFlushing)
    {
        return S_FALSE;
    }
    if (m_bRunTimeError)
    {
        return VFW_E_RUNTIME_ERROR;
    }
    if (m_bAtEndOfStream)
    {
        return VFW_E_SAMPLE_REJECTED_EOS;
    }
    return S_OK;
}

STDMETHODIMP CBaseInputPin::Receive(IMediaSample* pSample)
{
    CheckPointer(pSample, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        HRESULT hr = CheckStreaming();
        if (hr != S_OK)
        {
            return hr;
        }
        AM_MEDIA_TYPE* pmtCopy = NULL;

        IMediaSample2* pSample2 = NULL;
        if (SUCCEEDED(pSample->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&pSample2))))
        {
            // A media type in these properties belongs to the sample, so pmtCopy stays NULL and
            // nothing is freed below.
            hr = pSample2->GetProperties(sizeof(m_SampleProps), reinterpret_cast<BYTE*>(&m_SampleProps));
            pSample2->Release();
            if (FAILED(hr))
            {
                return hr;
            }
        }
        else
        {
            ZeroMemory(&m_SampleProps, sizeof(m_SampleProps));
            m_SampleProps.cbData = sizeof(m_SampleProps);
            if (pSample->GetTime(&m_SampleProps.tStart, &m_SampleProps.tStop) == S_OK)
            {
                m_SampleProps.dwSampleFlags |= AM_SAMPLE_TIMEVALID | AM_SAMPLE_STOPVALID;
            }
            if (pSample->IsSyncPoint() == S_OK)
            {
                m_SampleProps.dwSampleFlags |= AM_SAMPLE_SPLICEPOINT;
            }
            if (pSample->IsPreroll() == S_OK)
            {
                m_SampleProps.dwSampleFlags |= AM_SAMPLE_PREROLL;
            }
            if (pSample->IsDiscontinuity() == S_OK)
            {
                m_SampleProps.dwSampleFlags |= AM_SAMPLE_DATADISCONTINUITY;
            }
            // GetMediaType gives S_FALSE when the type has not changed, so only S_OK yields a copy
            // that has to be freed.
            if (pSample->GetMediaType(&pmtCopy) == S_OK)
            {
                m_SampleProps.pMediaType = pmtCopy;
                m_SampleProps.dwSampleFlags |= AM_SAMPLE_TYPECHANGED;
            }
            pSample->GetPointer(&m_SampleProps.pbBuffer);
            m_SampleProps.lActual = pSample->GetActualDataLength();
            m_SampleProps.cbBuffer = pSample->GetSize();
        }

        if (m_SampleProps.dwSampleFlags & AM_SAMPLE_TYPECHANGED)
        {
            CMediaType mt;
            const bool accepted = m_SampleProps.pMediaType != NULL && SUCCEEDED(mt.Set(*m_SampleProps.pMediaType)) &&
                                  CheckMediaType(&mt) == S_OK;
            if (pmtCopy != NULL)
            {
                // The copy is ours; the sample keeps its own type for the receiver.
                DeleteMediaType(pmtCopy);
                // Cleared so that no pointer to the freed copy stays behind. AM_SAMPLE_TYPECHANGED
                // remains set, so after this path the type has to be read from the sample.
                m_SampleProps.pMediaType = NULL;
            }
            if (!accepted)
            {
                // The stream cannot go on with a type the pin does not take: it ends here,
                // downstream learns so while the pin still streams, and the graph learns why.
                EndOfStream();
                // Set only after EndOfStream, whose CheckStreaming would otherwise return
                // VFW_E_RUNTIME_ERROR and leave m_bAtEndOfStream unset. Later samples are refused
                // with that error until EndFlush or Inactive clears the flag.
                m_bRunTimeError = true;
                m_pFilter->NotifyEvent(EC_ERRORABORT, VFW_E_TYPE_NOT_ACCEPTED, 0);
                return VFW_E_INVALIDMEDIATYPE;
            }
        }
        return S_OK;
    });
}

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** pSamples, long nSamples, long* nSamplesProcessed)
{
    CheckPointer(pSamples, E_POINTER);
    CheckPointer(nSamplesProcessed, E_POINTER);
    HRESULT hr = S_OK;
    *nSamplesProcessed = 0;
    while (nSamples-- > 0)
    {
        // The count doubles as the index of the next sample. If the third of 5 is refused, the
        // count stays at 2 and that sample's result is returned; S_FALSE ends the loop too.
        hr = Receive(pSamples[*nSamplesProcessed]);
        if (hr != S_OK)
        {
            break;
        }
        (*nSamplesProcessed)++;
    }
    return hr;
}

STDMETHODIMP CBaseInputPin::ReceiveCanBlock()
{
    return S_OK;
}

STDMETHODIMP CBaseInputPin::BeginFlush()
{
    CAutoLock lock(m_pLock);
    m_bFlushing = TRUE;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush()
{
    CAutoLock lock(m_pLock);
    m_bFlushing = FALSE;
    m_bRunTimeError = false;
    m_bAtEndOfStream = false;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndOfStream()
{
    return GuardedCall([&]() -> HRESULT {
        const HRESULT hr = CheckStreaming();
        if (hr == S_OK)
        {
            // A second call before a flush or stop gets VFW_E_SAMPLE_REJECTED_EOS from
            // CheckStreaming, as later samples do.
            m_bAtEndOfStream = true;
        }
        return hr;
    });
}

HRESULT CBaseInputPin::PassNotify(Quality& q)
{
    // A sink set for this pin takes precedence; without one the message goes to the connected pin,
    // if that supports IQualityControl.
    if (m_pQSink != NULL)
    {
        return m_pQSink->Notify(m_pFilter, q);
    }
    if (m_Connected == NULL)
    {
        return VFW_E_NOT_FOUND;
    }
    IQualityControl* pIQC = NULL;
    HRESULT hr = m_Connected->QueryInterface(IID_IQualityControl, reinterpret_cast<void**>(&pIQC));
    if (FAILED(hr))
    {
        return VFW_E_NOT_FOUND;
    }
    hr = pIQC->Notify(m_pFilter, q);
    pIQC->Release();
    return hr;
}

HRESULT CBaseInputPin::BreakConnect()
{
    if (m_pAllocator != NULL)
    {
        // A failed Decommit returns early with the allocator still held, leaving its release to a
        // later call or the destructor.
        const HRESULT hr = m_pAllocator->Decommit();
        if (FAILED(hr))
        {
            return hr;
        }
        m_pAllocator->Release();
        m_pAllocator = NULL;
    }
    return S_OK;
}

HRESULT CBaseInputPin::Inactive()
{
    m_bRunTimeError = false;
    m_bFlushing = FALSE;
    m_bAtEndOfStream = false;
    // Decommit also makes calls waiting in GetBuffer return; the allocator itself is kept for the
    // next start.
    return m_pAllocator != NULL ? m_pAllocator->Decommit() : S_OK;
}
