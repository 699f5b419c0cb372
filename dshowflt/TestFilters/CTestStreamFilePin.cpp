/*
 * Forwards the IStream calls of an upstream filter to a file stream that Active creates and
 * CloseFile releases. The pin's QueryInterface hands out IStream, so the file's bytes arrive
 * through Write and Seek and not through Receive. Before the pin first goes active, and again
 * after CloseFile, the IStream methods answer E_UNEXPECTED. Stopping the graph leaves the file
 * open, because the pin does nothing of its own when it goes inactive.
 */
#include "CTestStreamFilePin.h"

#include <shlwapi.h>

#include "CTestStreamFileSink.h"

CTestStreamFilePin::CTestStreamFilePin(CTestStreamFileSink* pSink, CCritSec* pLock, HRESULT* phr)
    : CBaseInputPin(NAME("Test stream file pin"), pSink, pLock, phr, L"Input"), m_pSink(pSink), m_pFile(NULL)
{
}

CTestStreamFilePin::~CTestStreamFilePin()
{
    CloseFile();
}

STDMETHODIMP CTestStreamFilePin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    // IStream derives from ISequentialStream, so one base pointer serves both ids.
    if (riid == IID_IStream || riid == IID_ISequentialStream)
    {
        return GetInterface(static_cast<IStream*>(this), ppv);
    }
    return CBaseInputPin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CTestStreamFilePin::CheckMediaType(const CMediaType* pmt)
{
    // S_FALSE makes the base class refuse the type; the subtype is not looked at.
    return IsEqualGUID(*pmt->Type(), MEDIATYPE_Stream) ? S_OK : S_FALSE;
}

HRESULT CTestStreamFilePin::Active()
{
    // A file still open from an earlier run is kept and written on; otherwise STGM_CREATE replaces
    // whatever is at the path. A failure is returned before the base class goes active, which
    // makes the filter's Pause fail.
    if (m_pFile == NULL)
    {
        const HRESULT hr = SHCreateStreamOnFileEx(m_pSink->Path().c_str(), STGM_CREATE | STGM_READWRITE,
                                                  FILE_ATTRIBUTE_NORMAL, TRUE, NULL, &m_pFile);
        if (FAILED(hr))
        {
            return hr;
        }
    }
    return CBaseInputPin::Active();
}

STDMETHODIMP CTestStreamFilePin::EndOfStream()
{
    // Completion is reported at once: samples are not queued, so there is nothing to drain first.
    return m_pSink->NotifyEvent(EC_COMPLETE, S_OK, 0);
}

void CTestStreamFilePin::CloseFile()
{
    if (m_pFile != NULL)
    {
        m_pFile->Release();
        // The NULL makes a second call do nothing, as when the destructor runs after the sink's
        // CloseFile.
        m_pFile = NULL;
    }
}

STDMETHODIMP CTestStreamFilePin::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    return m_pFile ? m_pFile->Read(pv, cb, pcbRead) : E_UNEXPECTED;
}

STDMETHODIMP CTestStreamFilePin::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    return m_pFile ? m_pFile->Write(pv, cb, pcbWritten) : E_UNEXPECTED;
}

STDMETHODIMP CTestStreamFilePin::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNew)
{
    return m_pFile ? m_pFile->Seek(move, origin, pNew) : E_UNEXPECTED;
}

STDMETHODIMP CTestStreamFilePin::SetSize(ULARGE_INTEGER size)
{
    return m_pFile ? m_pFile->SetSize(size) : E_UNEXPECTED;
}

STDMETHODIMP CTestStreamFilePin::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pRead,
                                        ULARGE_INTEGER* pWritten)
{
    return m_pFile ? m_pFile->CopyTo(pstm, cb, pRead, pWritten) : E_UNEXPECTED;
}

STDMETHODIMP CTestStreamFilePin::Commit(DWORD flags)
{
    return m_pFile ? m_pFile->Commit(flags) : E_UNEXPECTED;
}

STDMETHODIMP CTestStreamFilePin::Revert()
{
    return m_pFile ? m_pFile->Revert() : E_UNEXPECTED;
}

STDMETHODIMP CTestStreamFilePin::LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type)
{
    return m_pFile ? m_pFile->LockRegion(offset, cb, type) : E_UNEXPECTED;
}

STDMETHODIMP CTestStreamFilePin::UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type)
{
    return m_pFile ? m_pFile->UnlockRegion(offset, cb, type) : E_UNEXPECTED;
}

STDMETHODIMP CTestStreamFilePin::Stat(STATSTG* pstatstg, DWORD flag)
{
    return m_pFile ? m_pFile->Stat(pstatstg, flag) : E_UNEXPECTED;
}

STDMETHODIMP CTestStreamFilePin::Clone(IStream** ppstm)
{
    return m_pFile ? m_pFile->Clone(ppstm) : E_UNEXPECTED;
}
