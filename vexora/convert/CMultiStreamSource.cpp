/*
 * Lets a caller push samples into a filter graph through numbered output pins. The calls that name
 * a stream turn its index into a pin through Stream, and the pin does the queueing, sending and
 * keeping of failures. A caller sets the stream count, gives the streams their types and starts
 * the graph, then repeats GetBuffer and Deliver and closes with EndStream. The base class's
 * m_cStateLock guards the pin list, but Deliver and EndStream wait without it, so a stop can go
 * ahead meanwhile.
 */
#include "CMultiStreamSource.h"

#include <new>

#include "CMediaTypeObject.h"
#include "CMultiStreamSourcePin.h"
#include "CSampleObject.h"

namespace {

// More streams than any media file the toolkit writes.
const long kMostSourceStreams = 64;

} // namespace

// The outer object is ignored, so the source cannot be aggregated. The new object has a reference
// count of zero, as the base classes' factory expects.
CUnknown* WINAPI CMultiStreamSource::CreateInstance(LPUNKNOWN /*pUnk*/, HRESULT* phr)
{
    CMultiStreamSource* source = new (std::nothrow) CMultiStreamSource;
    if (source == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return source;
}

CMultiStreamSource::CMultiStreamSource()
    : CSource(TEXT("Vexora multi-stream source"), NULL, CLSID_VexoraMultiStreamSource)
{
}

STDMETHODIMP CMultiStreamSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVexoraMultiStreamSource || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraMultiStreamSource*>(this), ppv);
    }
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

// The lock covers only the lookup. The pointer holds no reference and is good only until
// put_StreamCount deletes that pin.
CMultiStreamSourcePin* CMultiStreamSource::Stream(long stream)
{
    CAutoLock lock(&m_cStateLock);
    if (stream < 0 || stream >= m_iPins)
    {
        return NULL;
    }
    return static_cast<CMultiStreamSourcePin*>(m_paStreams[stream]);
}

STDMETHODIMP CMultiStreamSource::get_StreamCount(long* pCount)
{
    CheckPointer(pCount, E_POINTER);
    CAutoLock lock(&m_cStateLock);
    *pCount = m_iPins;
    return S_OK;
}

STDMETHODIMP CMultiStreamSource::put_StreamCount(long count)
{
    if (count < 0 || count > kMostSourceStreams)
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cStateLock);
        if (m_State != State_Stopped)
        {
            return VFW_E_NOT_STOPPED;
        }
        // The whole list is checked before the first pin is deleted, so a refusal changes nothing.
        for (int i = 0; i < m_iPins; i++)
        {
            if (m_paStreams[i]->IsConnected())
            {
                return VFW_E_ALREADY_CONNECTED;
            }
        }
        // Each pin takes itself out of the filter as it goes and adds itself as it comes.
        while (m_iPins > count)
        {
            // Taking the last pin first keeps the indexes of the remaining pins and the names
            // built from them.
            delete m_paStreams[m_iPins - 1];
        }
        while (m_iPins < count)
        {
            HRESULT hr = S_OK;
            // m_iPins is read before the pin adds itself, so it is the new pin's own index: going
            // from 2 to 4 streams makes pins 2 and 3, named Out 03 and Out 04.
            CMultiStreamSourcePin* pPin = new CMultiStreamSourcePin(this, m_iPins, &hr);
            if (FAILED(hr))
            {
                delete pPin;
                return hr;
            }
        }
        IncrementPinVersion();
        return S_OK;
    });
}

STDMETHODIMP CMultiStreamSource::get_MediaType(long stream, IVexoraMediaType** ppType)
{
    CheckPointer(ppType, E_POINTER);
    *ppType = NULL;
    CMultiStreamSourcePin* pPin = Stream(stream);
    if (pPin == NULL)
    {
        return E_INVALIDARG;
    }
    return CMediaTypeObject::NewObject(pPin->Type(), ppType);
}

STDMETHODIMP CMultiStreamSource::put_MediaType(long stream, IVexoraMediaType* pType)
{
    CMultiStreamSourcePin* pPin = Stream(stream);
    if (pPin == NULL)
    {
        return E_INVALIDARG;
    }
    CMediaType type;
    const HRESULT hr = CMediaTypeObject::ReadWhole(pType, type);
    if (FAILED(hr))
    {
        return hr;
    }
    return pPin->SetType(type);
}

STDMETHODIMP CMultiStreamSource::GetBuffer(long stream, long timeoutMs, IVexoraSample** ppSample)
{
    CheckPointer(ppSample, E_POINTER);
    *ppSample = NULL;
    CMultiStreamSourcePin* pPin = Stream(stream);
    if (pPin == NULL || timeoutMs < 0)
    {
        return E_INVALIDARG;
    }
    // A failure downstream is answered before the caller fills another sample. The time-out is
    // only checked for its sign here; the wait for room happens in Deliver.
    const HRESULT hr = pPin->Failure();
    if (FAILED(hr))
    {
        return hr;
    }
    return CSampleObject::CreateEmpty(ppSample);
}

STDMETHODIMP CMultiStreamSource::Deliver(long stream, IVexoraSample* pSample, long timeoutMs)
{
    CheckPointer(pSample, E_POINTER);
    CMultiStreamSourcePin* pPin = Stream(stream);
    if (pPin == NULL || timeoutMs < 0)
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() { return pPin->Queue(ComPtr<IVexoraSample>(pSample), static_cast<DWORD>(timeoutMs)); });
}

STDMETHODIMP CMultiStreamSource::EndStream(long stream, long timeoutMs)
{
    CMultiStreamSourcePin* pPin = Stream(stream);
    if (pPin == NULL || timeoutMs < 0)
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() { return pPin->End(static_cast<DWORD>(timeoutMs)); });
}
