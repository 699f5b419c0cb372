/*
 * Passes RGB24 video through CTransformFilter byte for byte. The input type settles the rest: the
 * output offers that one type, CheckTransform demands equal types on both sides, and the output
 * buffer is sized from it. StartStreaming counts its calls so that a test can read how often
 * streaming began.
 */
#include "CTestCopyTransform.h"

#include <new>

#include "CTransformInputPin.h"
#include "TestIds.h"

CUnknown* CALLBACK CTestCopyTransform::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CTestCopyTransform* pFilter = new (std::nothrow) CTestCopyTransform(pUnk);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pFilter;
}

CTestCopyTransform::CTestCopyTransform(LPUNKNOWN pUnk)
    : CTransformFilter(NAME("Test copy transform"), pUnk, CLSID_TestCopyTransform), m_starts(0)
{
}

HRESULT CTestCopyTransform::CheckInputType(const CMediaType* mtIn)
{
    const bool rgb24 = IsEqualGUID(*mtIn->Type(), MEDIATYPE_Video) &&
                       IsEqualGUID(*mtIn->Subtype(), MEDIASUBTYPE_RGB24) &&
                       IsEqualGUID(*mtIn->FormatType(), FORMAT_VideoInfo);
    return rgb24 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTestCopyTransform::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    return *mtIn == *mtOut ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTestCopyTransform::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp)
{
    return RequestAllocatorBuffers(pAlloc, pProp, 1, static_cast<long>(m_pInput->CurrentMediaType().GetSampleSize()));
}

HRESULT CTestCopyTransform::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    if (iPosition < 0)
    {
        return E_INVALIDARG;
    }
    if (iPosition > 0)
    {
        return VFW_S_NO_MORE_ITEMS;
    }
    // CTransformFilter asks for output types only while the input is connected, so the input's
    // current type is valid here.
    return pMediaType->Set(m_pInput->CurrentMediaType());
}

HRESULT CTestCopyTransform::Transform(IMediaSample* pIn, IMediaSample* pOut)
{
    BYTE* pSrc = NULL;
    BYTE* pDst = NULL;
    pIn->GetPointer(&pSrc);
    pOut->GetPointer(&pDst);
    const long length = pIn->GetActualDataLength();
    // The size check must stay ahead of the copy: data longer than the output buffer gives
    // E_UNEXPECTED with nothing written past the buffer's end.
    if (length > pOut->GetSize())
    {
        return E_UNEXPECTED;
    }
    CopyMemory(pDst, pSrc, length);
    return pOut->SetActualDataLength(length);
}

HRESULT CTestCopyTransform::StartStreaming()
{
    m_starts++;
    return S_OK;
}
