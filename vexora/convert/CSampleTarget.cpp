/*
 * Runs a renderer filter whose one input pin fills a queue that NextSample empties. The pin asks
 * Accepts about each offered type, copies samples into m_queue and reports its end of stream,
 * which goes on to m_completion. Pause, Run and Stop call the base class first and then tell
 * m_completion, all under m_filterLock. NextSample takes neither that lock nor m_typeLock, so a
 * caller waiting for a sample holds up no state change.
 */
#include "CSampleTarget.h"

#include <new>

#include "CMediaTypeObject.h"

namespace {

// Enough to let a decoder run ahead of a reader without holding many frames.
const size_t kQueuedSamples = 4;

} // namespace

CUnknown* WINAPI CSampleTarget::CreateInstance(LPUNKNOWN /*pUnk*/, HRESULT* phr)
{
    HRESULT hr = S_OK;
    CSampleTarget* target = new (std::nothrow) CSampleTarget(&hr);
    if (target == NULL)
    {
        hr = E_OUTOFMEMORY;
    }
    else if (FAILED(hr))
    {
        delete target;
        target = NULL;
    }
    if (phr != NULL)
    {
        *phr = hr;
    }
    return target;
}

// The pin keeps a reference to m_queue, so the queue has to stay declared before m_pin: members
// are built in that order and destroyed in reverse.
CSampleTarget::CSampleTarget(HRESULT* phr)
    : CBaseFilter(TEXT("Vexora sample target"), NULL, &m_filterLock, CLSID_VexoraSampleTarget), m_queue(kQueuedSamples),
      m_completion(this), m_pin(new (std::nothrow) CSampleTargetPin(this, this, 0, &m_filterLock, m_queue, L"In", phr))
{
    if (m_pin == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
}

CSampleTarget::~CSampleTarget() = default;

STDMETHODIMP CSampleTarget::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVexoraSampleTarget || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraSampleTarget*>(this), ppv);
    }
    if (riid == IID_IAMFilterMiscFlags)
    {
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CSampleTarget::Pause()
{
    CAutoLock lock(&m_filterLock);
    const HRESULT hr = CBaseFilter::Pause();
    if (SUCCEEDED(hr))
    {
        m_completion.Paused();
    }
    return hr;
}

STDMETHODIMP CSampleTarget::Run(REFERENCE_TIME tStart)
{
    CAutoLock lock(&m_filterLock);
    const HRESULT hr = CBaseFilter::Run(tStart);
    if (SUCCEEDED(hr))
    {
        m_completion.Running();
    }
    return hr;
}

STDMETHODIMP CSampleTarget::Stop()
{
    CAutoLock lock(&m_filterLock);
    // For a connected pin the base class calls Inactive, which closes the queue and lets go a
    // writer blocked on a full one.
    const HRESULT hr = CBaseFilter::Stop();
    m_completion.Stopped();
    return hr;
}

CBasePin* CSampleTarget::GetPin(int n)
{
    return n == 0 ? m_pin.get() : NULL;
}

bool CSampleTarget::Accepts(int /*stream*/, const CMediaType& type)
{
    CAutoLock lock(&m_typeLock);
    return CMediaTypeObject::Matches(m_accepted, type);
}

STDMETHODIMP CSampleTarget::put_AcceptedType(IVexoraMediaType* pType)
{
    // The request is read into a local type, so a refused one leaves m_accepted as it was and
    // m_typeLock is held just for the copy.
    CMediaType accepted;
    const HRESULT hr = CMediaTypeObject::ReadRequest(pType, accepted);
    if (FAILED(hr))
    {
        return hr;
    }
    CAutoLock lock(&m_typeLock);
    return m_accepted.Set(accepted);
}

STDMETHODIMP CSampleTarget::get_AcceptedType(IVexoraMediaType** ppType)
{
    CAutoLock lock(&m_typeLock);
    return CMediaTypeObject::NewObject(m_accepted, ppType);
}

STDMETHODIMP CSampleTarget::get_ConnectedType(IVexoraMediaType** ppType)
{
    CheckPointer(ppType, E_POINTER);
    *ppType = NULL;
    CMediaType type;
    const HRESULT hr = m_pin->ConnectedType(type);
    if (FAILED(hr))
    {
        return hr;
    }
    return CMediaTypeObject::NewObject(type, ppType);
}

STDMETHODIMP CSampleTarget::NextSample(long timeoutMs, IVexoraSample** ppSample)
{
    // A negative time-out must not reach the cast: -1 would become INFINITE, and Pop would wait
    // without limit.
    if (timeoutMs < 0)
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() { return m_queue.Pop(static_cast<DWORD>(timeoutMs), ppSample); });
}
