/*
 * Keeps a media sample's bytes, times and flags apart from the buffer they came from, so the copy
 * stays valid once the source sample is reused. Create fills a new object from an IMediaSample,
 * while CreateEmpty leaves one for SetData, SetTime and the flag setters to fill; both hand the
 * caller one reference. The property methods then work on the fields under m_lock, so a reader on
 * another thread sees the start and stop times of one SetTime call, not a mix of two.
 */
#include "CSampleObject.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Both halves pass through uint32_t so that a negative low half is not sign-extended over the high
// one: low -1 with high 0 gives 4294967295, not -1.
REFERENCE_TIME FromHalves(long low, long high)
{
    return static_cast<REFERENCE_TIME>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                                       static_cast<uint32_t>(low));
}

// The reverse split: 5000000000 (500 seconds) becomes high 1 and low 705032704. A low half of 2^31
// or more comes out as a negative long, which FromHalves turns back.
void ToHalves(REFERENCE_TIME time, long* pLow, long* pHigh)
{
    *pLow = static_cast<long>(static_cast<uint32_t>(static_cast<uint64_t>(time)));
    *pHigh = static_cast<long>(static_cast<uint32_t>(static_cast<uint64_t>(time) >> 32));
}

} // namespace

CSampleObject::CSampleObject()
    : CUnknown(TEXT("Vexora sample"), NULL), m_actualLength(0), m_hasTime(false), m_start(0), m_stop(0), m_sync(false),
      m_preroll(false), m_discontinuity(false)
{
}

HRESULT CSampleObject::Create(IMediaSample* pSample, size_t minimumBytes, IVexoraSample** ppSample)
{
    *ppSample = NULL;
    BYTE* data = NULL;
    HRESULT hr = pSample->GetPointer(&data);
    if (FAILED(hr))
    {
        return hr;
    }
    CSampleObject* object = new (std::nothrow) CSampleObject;
    if (object == NULL)
    {
        return E_OUTOFMEMORY;
    }
    // CUnknown starts with a count of zero. This reference is the caller's on success, and on
    // failure its release below deletes the object.
    object->NonDelegatingAddRef();
    hr = GuardedCall([&]() {
        // A negative length counts as no bytes, which keeps data + length a valid range.
        const long length = std::max(pSample->GetActualDataLength(), 0L);
        object->m_data.assign(data, data + length);
        // Padding only ever adds: 900 bytes with a minimum of 1200 gain 300 zeros, 1500 bytes stay
        // as they are, and a minimum of 0 pads nothing.
        if (object->m_data.size() < minimumBytes)
        {
            object->m_data.resize(minimumBytes, 0);
        }
        return S_OK;
    });
    if (FAILED(hr))
    {
        object->NonDelegatingRelease();
        return hr;
    }
    // The length is the source sample's and not m_data.size(), so a caller can tell 900 received
    // bytes from the 300 zeros behind them.
    object->m_actualLength = pSample->GetActualDataLength();
    // Only S_OK counts as having times. A sample with a start but no stop answers with another
    // success code and is kept as one without times.
    object->m_hasTime = pSample->GetTime(&object->m_start, &object->m_stop) == S_OK;
    // These three questions are answered S_FALSE for no, which SUCCEEDED would take for a yes.
    object->m_sync = pSample->IsSyncPoint() == S_OK;
    object->m_preroll = pSample->IsPreroll() == S_OK;
    object->m_discontinuity = pSample->IsDiscontinuity() == S_OK;
    *ppSample = object;
    return S_OK;
}

HRESULT CSampleObject::CreateEmpty(IVexoraSample** ppSample)
{
    CheckPointer(ppSample, E_POINTER);
    CSampleObject* object = new (std::nothrow) CSampleObject;
    if (object == NULL)
    {
        *ppSample = NULL;
        return E_OUTOFMEMORY;
    }
    object->NonDelegatingAddRef();
    *ppSample = object;
    return S_OK;
}

STDMETHODIMP CSampleObject::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVexoraSample || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraSample*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CSampleObject::get_Data(VARIANT* pBytes)
{
    if (pBytes == NULL)
    {
        return E_POINTER;
    }
    // Set to empty first, so that a failure below leaves the caller a variant it can clear.
    // Whatever it held before is not freed.
    VariantInit(pBytes);
    CAutoLock lock(&m_lock);
    // Each call makes a new array that the caller owns. It spans all of m_data, padding included,
    // so it can be longer than get_ActualLength says.
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(m_data.size()));
    if (array == NULL)
    {
        return E_OUTOFMEMORY;
    }
    void* bytes = NULL;
    const HRESULT hr = SafeArrayAccessData(array, &bytes);
    if (FAILED(hr))
    {
        SafeArrayDestroy(array);
        return hr;
    }
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
    if (!m_data.empty())
    {
        std::memcpy(bytes, m_data.data(), m_data.size());
    }
    // The access lock has to go before the array is handed out, since a locked array cannot be
    // destroyed.
    SafeArrayUnaccessData(array);
    pBytes->vt = VT_ARRAY | VT_UI1;
    pBytes->parray = array;
    return S_OK;
}

STDMETHODIMP CSampleObject::get_ActualLength(long* pLength)
{
    CheckPointer(pLength, E_POINTER);
    CAutoLock lock(&m_lock);
    *pLength = m_actualLength;
    return S_OK;
}

STDMETHODIMP CSampleObject::GetTime(long* pStartLow, long* pStartHigh, long* pStopLow, long* pStopHigh)
{
    if (pStartLow == NULL || pStartHigh == NULL || pStopLow == NULL || pStopHigh == NULL)
    {
        return E_POINTER;
    }
    CAutoLock lock(&m_lock);
    if (!m_hasTime)
    {
        return VFW_E_SAMPLE_TIME_NOT_SET;
    }
    ToHalves(m_start, pStartLow, pStartHigh);
    ToHalves(m_stop, pStopLow, pStopHigh);
    return S_OK;
}

STDMETHODIMP CSampleObject::SetTime(long startLow, long startHigh, long stopLow, long stopHigh)
{
    CAutoLock lock(&m_lock);
    m_start = FromHalves(startLow, startHigh);
    m_stop = FromHalves(stopLow, stopHigh);
    m_hasTime = true;
    return S_OK;
}

STDMETHODIMP CSampleObject::ClearTime()
{
    CAutoLock lock(&m_lock);
    // The old times stay in m_start and m_stop, but GetTime refuses to read them until SetTime
    // sets the flag again.
    m_hasTime = false;
    return S_OK;
}

HRESULT CSampleObject::GetFlag(bool flag, VARIANT_BOOL* pValue)
{
    CheckPointer(pValue, E_POINTER);
    *pValue = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CSampleObject::get_SyncPoint(VARIANT_BOOL* pValue)
{
    CAutoLock lock(&m_lock);
    return GetFlag(m_sync, pValue);
}

STDMETHODIMP CSampleObject::put_SyncPoint(VARIANT_BOOL value)
{
    CAutoLock lock(&m_lock);
    // Any nonzero value counts as set and is read back as VARIANT_TRUE, so a caller that puts 1
    // gets -1.
    m_sync = value != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CSampleObject::get_Preroll(VARIANT_BOOL* pValue)
{
    CAutoLock lock(&m_lock);
    return GetFlag(m_preroll, pValue);
}

STDMETHODIMP CSampleObject::put_Preroll(VARIANT_BOOL value)
{
    CAutoLock lock(&m_lock);
    m_preroll = value != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CSampleObject::get_Discontinuity(VARIANT_BOOL* pValue)
{
    CAutoLock lock(&m_lock);
    return GetFlag(m_discontinuity, pValue);
}

STDMETHODIMP CSampleObject::put_Discontinuity(VARIANT_BOOL value)
{
    CAutoLock lock(&m_lock);
    m_discontinuity = value != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CSampleObject::SetData(long length, VARIANT bytes)
{
    // A variant passed by reference is unwrapped one level; an array that is itself passed by
    // reference fails the type check below.
    const VARIANT* pBytes = &bytes;
    if (bytes.vt == (VT_BYREF | VT_VARIANT) && bytes.pvarVal != NULL)
    {
        pBytes = bytes.pvarVal;
    }
    if (pBytes->vt != (VT_ARRAY | VT_UI1) || pBytes->parray == NULL || SafeArrayGetDim(pBytes->parray) != 1 ||
        length < 0)
    {
        return E_INVALIDARG;
    }
    SAFEARRAY* array = pBytes->parray;
    // The length is not negative here, so the cast keeps its value. It may be less than the array
    // holds: 100 with a 400-byte array takes the first 100 bytes.
    if (static_cast<ULONG>(length) > array->rgsabound[0].cElements)
    {
        return E_INVALIDARG;
    }
    void* data = NULL;
    HRESULT hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = GuardedCall(
        [&]() {
            CAutoLock lock(&m_lock);
            const BYTE* first = static_cast<const BYTE*>(data);
            // Nothing is padded here, so after this call get_Data returns exactly `length` bytes.
            m_data.assign(first, first + length);
            m_actualLength = length;
            return S_OK;
        },
        E_OUTOFMEMORY);
    // Reached whether or not the copy succeeded, because the array is the caller's and would
    // otherwise stay locked.
    SafeArrayUnaccessData(array);
    return hr;
}
