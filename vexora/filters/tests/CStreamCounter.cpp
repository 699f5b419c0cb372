#include "CStreamCounter.h"

#include <algorithm>
#include <new>

#include "AllocatorRequest.h"

namespace {

// {D03C66F3-9CDC-4F64-B58E-BD944EFAC886}
const CLSID CLSID_TestStreamCounter = {0xd03c66f3, 0x9cdc, 0x4f64, {0xb5, 0x8e, 0xbd, 0x94, 0x4e, 0xfa, 0xc8, 0x86}};

// Buffers as big as the largest sample a test stream carries: a second of sound, or a frame.
const long kBufferBytes = 1 << 20;
const long kBuffers = 4;

} // namespace

CStreamCounter* CStreamCounter::Create(ComPtr<IBaseFilter>& holder)
{
    CStreamCounter* pCounter = new (std::nothrow) CStreamCounter;
    *holder.Receive() = pCounter;
    if (pCounter != NULL)
    {
        pCounter->NonDelegatingAddRef();
    }
    return pCounter;
}

CStreamCounter::CStreamCounter()
    : CTransformFilter(NAME("Test stream counter"), NULL, CLSID_TestStreamCounter), m_bytes(0), m_endsOfStream(0)
{
}

LONGLONG CStreamCounter::Bytes()
{
    CAutoLock lock(&m_csBytes);
    return m_bytes;
}

HRESULT CStreamCounter::CheckInputType(const CMediaType* mtIn)
{
    CheckPointer(mtIn, E_POINTER);
    return S_OK;
}

HRESULT CStreamCounter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    CheckPointer(mtIn, E_POINTER);
    CheckPointer(mtOut, E_POINTER);
    return *mtIn == *mtOut ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CStreamCounter::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp)
{
    CheckPointer(pAllocator, E_POINTER);
    CheckPointer(pProp, E_POINTER);
    return RequestAllocatorBuffers(pAllocator, pProp, std::max(pProp->cBuffers, kBuffers),
                                   std::max(pProp->cbBuffer, kBufferBytes));
}

HRESULT CStreamCounter::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    CheckPointer(pMediaType, E_POINTER);
    if (!m_pInput->IsConnected())
    {
        return E_UNEXPECTED;
    }
    if (iPosition < 0)
    {
        return E_INVALIDARG;
    }
    if (iPosition > 0)
    {
        return VFW_S_NO_MORE_ITEMS;
    }
    *pMediaType = m_pInput->CurrentMediaType();
    return S_OK;
}

HRESULT CStreamCounter::Transform(IMediaSample* pIn, IMediaSample* pOut)
{
    BYTE* pSource = NULL;
    BYTE* pTarget = NULL;
    HRESULT hr = pIn->GetPointer(&pSource);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = pOut->GetPointer(&pTarget);
    if (FAILED(hr))
    {
        return hr;
    }
    const long length = pIn->GetActualDataLength();
    if (length > pOut->GetSize())
    {
        return E_UNEXPECTED;
    }
    CopyMemory(pTarget, pSource, length);
    hr = pOut->SetActualDataLength(length);
    if (FAILED(hr))
    {
        return hr;
    }
    CAutoLock lock(&m_csBytes);
    m_bytes += length;
    return S_OK;
}

HRESULT CStreamCounter::EndOfStream()
{
    const HRESULT hr = CTransformFilter::EndOfStream();
    InterlockedIncrement(&m_endsOfStream);
    return hr;
}
