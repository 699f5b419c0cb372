/*
 * Builds a renderer with a single pin and ties their lifetimes together. Create makes the filter,
 * whose constructor makes the pin, and the filter's destructor deletes the pin, which closes a
 * file still open. The path is only stored here; the pin reads it when it goes active.
 */
#include "CTestStreamFileSink.h"

#include <new>

#include "CTestStreamFilePin.h"

namespace {

// {6C2F0A03-4D1B-4E6A-9B3C-5A7E2D0C1F01}
const CLSID CLSID_TestStreamFileSink = {0x6C2F0A03, 0x4D1B, 0x4E6A, {0x9B, 0x3C, 0x5A, 0x7E, 0x2D, 0x0C, 0x1F, 0x01}};

} // namespace

CTestStreamFileSink* CTestStreamFileSink::Create(const std::wstring& path)
{
    HRESULT hr = S_OK;
    CTestStreamFileSink* pSink = new (std::nothrow) CTestStreamFileSink(path, &hr);
    if (pSink == NULL)
    {
        return NULL;
    }
    // No reference has been taken yet, so a failed object is deleted directly.
    if (FAILED(hr))
    {
        delete pSink;
        return NULL;
    }
    // A new filter starts with a count of zero, so this is the caller's one reference.
    pSink->NonDelegatingAddRef();
    return pSink;
}

CTestStreamFileSink::CTestStreamFileSink(const std::wstring& path, HRESULT* phr)
    : CBaseFilter(NAME("Test stream file sink"), NULL, &m_csFilter, CLSID_TestStreamFileSink, phr), m_path(path),
      m_pPin(NULL)
{
    // The pin gets the same phr, so a failure in its base constructor reaches Create too.
    m_pPin = new (std::nothrow) CTestStreamFilePin(this, &m_csFilter, phr);
    if (m_pPin == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
}

CTestStreamFileSink::~CTestStreamFileSink()
{
    delete m_pPin;
}

STDMETHODIMP CTestStreamFileSink::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAMFilterMiscFlags)
    {
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CTestStreamFileSink::GetPin(int n)
{
    return n == 0 ? m_pPin : NULL;
}

void CTestStreamFileSink::CloseFile()
{
    // The base class's Pause opens the file through the pin's Active under this same lock, so
    // opening and closing cannot overlap.
    CAutoLock lock(&m_csFilter);
    m_pPin->CloseFile();
}
