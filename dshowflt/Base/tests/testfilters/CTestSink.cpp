/*
 * Supplies the factory function and the constructor that set up the shared recording sink with
 * this module's class id and the video major type.
 */
#include "CTestSink.h"

#include <new>

#include "TestIds.h"

CUnknown* CALLBACK CTestSink::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CTestSink* pSink = new (std::nothrow) CTestSink(pUnk, phr);
    if (pSink == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pSink;
}

CTestSink::CTestSink(LPUNKNOWN pUnk, HRESULT* phr)
    : CTestRecordingSink(pUnk, CLSID_TestSink, MEDIATYPE_Video, GUID_NULL, phr)
{
}
