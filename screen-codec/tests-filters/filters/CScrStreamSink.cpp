/*
 * Ends a graph in a file that the upstream filter writes through IStream on the input pin. The pin
 * opens the file when the filter leaves the stopped state and forwards the stream calls to it;
 * media samples passed to Receive are accepted but not stored. End of stream is reported to the
 * graph as EC_COMPLETE. Stopping does not close the file: that takes CloseFile or the sink's
 * destruction, so call CloseFile before reading the result.
 */
#include "CScrStreamSink.h"

#include <shlwapi.h>

#include <new>

namespace
{
// {6C2F0A03-4D1B-4E6A-9B3C-5A7E2D0C1F01}
const CLSID CLSID_ScrStreamSink = {0x6C2F0A03, 0x4D1B, 0x4E6A, {0x9B, 0x3C, 0x5A, 0x7E, 0x2D, 0x0C, 0x1F, 0x01}};
} // namespace

class CScrStreamSinkInputPin : public CBaseInputPin, public IStream
{
public:
    CScrStreamSinkInputPin(CScrStreamSink* pSink, HRESULT* phr)
        : CBaseInputPin(NAME("KSCR stream sink input"), pSink, &pSink->m_csFilter, phr, L"Input"),
          m_pSink(pSink),
          m_pFile(NULL)
    {
    }
    ~CScrStreamSinkInputPin() override { CloseFile(); }

    // Gives the pin and stream interfaces one shared IUnknown. A pin's reference count is its
    // filter's, so a held IStream keeps the whole sink alive.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IStream || riid == IID_ISequentialStream)
            return GetInterface(static_cast<IStream*>(this), ppv);
        return CBaseInputPin::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        // S_FALSE is a refusal here: the base pin goes on only with S_OK.
        return *pmt->Type() == MEDIATYPE_Stream ? S_OK : S_FALSE;
    }

    HRESULT Active() override
    {
        // A file still open from an earlier run is kept and not truncated. After CloseFile the
        // next activation creates it afresh. A failed open makes the state change fail.
        if (m_pFile == NULL)
        {
            const HRESULT hr = SHCreateStreamOnFileEx(m_pSink->m_path.c_str(), STGM_CREATE | STGM_READWRITE,
                                                      FILE_ATTRIBUTE_NORMAL, TRUE, NULL, &m_pFile);
            if (FAILED(hr))
                return hr;
        }
        return CBaseInputPin::Active();
    }

    STDMETHODIMP Receive(IMediaSample*) override { return S_OK; }

    STDMETHODIMP EndOfStream() override { return m_pSink->NotifyEvent(EC_COMPLETE, S_OK, 0); }

    void CloseFile()
    {
        if (m_pFile != NULL)
        {
            m_pFile->Release();
            // Nulling the pointer makes a second close harmless and turns later stream calls into
            // E_UNEXPECTED.
            m_pFile = NULL;
        }
    }

    // IStream over the file.
    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override
    {
        return m_pFile ? m_pFile->Read(pv, cb, pcbRead) : E_UNEXPECTED;
    }
    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override
    {
        return m_pFile ? m_pFile->Write(pv, cb, pcbWritten) : E_UNEXPECTED;
    }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNew) override
    {
        return m_pFile ? m_pFile->Seek(move, origin, pNew) : E_UNEXPECTED;
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override { return m_pFile ? m_pFile->SetSize(size) : E_UNEXPECTED; }
    STDMETHODIMP CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pRead, ULARGE_INTEGER* pWritten) override
    {
        return m_pFile ? m_pFile->CopyTo(pstm, cb, pRead, pWritten) : E_UNEXPECTED;
    }
    STDMETHODIMP Commit(DWORD flags) override { return m_pFile ? m_pFile->Commit(flags) : E_UNEXPECTED; }
    STDMETHODIMP Revert() override { return m_pFile ? m_pFile->Revert() : E_UNEXPECTED; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override
    {
        return m_pFile ? m_pFile->LockRegion(offset, cb, type) : E_UNEXPECTED;
    }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override
    {
        return m_pFile ? m_pFile->UnlockRegion(offset, cb, type) : E_UNEXPECTED;
    }
    STDMETHODIMP Stat(STATSTG* pstatstg, DWORD flag) override
    {
        return m_pFile ? m_pFile->Stat(pstatstg, flag) : E_UNEXPECTED;
    }
    STDMETHODIMP Clone(IStream** ppstm) override { return m_pFile ? m_pFile->Clone(ppstm) : E_UNEXPECTED; }

private:
    // Not counted: the sink owns the pin and deletes it, so a reference back would keep both alive
    // forever.
    CScrStreamSink* m_pSink;
    IStream* m_pFile;
};

// Returns null when the allocation or the constructor fails; otherwise the caller holds one
// reference.
CScrStreamSink* CScrStreamSink::Create(const std::wstring& path)
{
    HRESULT hr = S_OK;
    CScrStreamSink* pSink = new (std::nothrow) CScrStreamSink(path, &hr);
    if (pSink == NULL || FAILED(hr))
    {
        delete pSink;
        return NULL;
    }
    pSink->AddRef();
    return pSink;
}

CScrStreamSink::CScrStreamSink(const std::wstring& path, HRESULT* phr)
    : CBaseFilter(NAME("KSCR stream sink"), NULL, &m_csFilter, CLSID_ScrStreamSink, phr),
      m_path(path),
      m_pInput(new (std::nothrow) CScrStreamSinkInputPin(this, phr))
{
    // The constructor can report only through phr; Create sees the failure and deletes the sink.
    if (m_pInput == NULL)
        *phr = E_OUTOFMEMORY;
}

CScrStreamSink::~CScrStreamSink()
{
    // The pin's destructor closes a file that is still open.
    delete m_pInput;
}

STDMETHODIMP CScrStreamSink::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // A filter graph uses this interface to recognize renderers, whose EC_COMPLETE it waits for.
    if (riid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CScrStreamSink::GetPin(int n)
{
    return n == 0 ? m_pInput : NULL;
}

void CScrStreamSink::CloseFile()
{
    // This is the lock the pin was built with, held also during state changes, so the file cannot
    // be closed while Active is opening it. Stop the graph first, as later writes are refused.
    CAutoLock lock(&m_csFilter);
    m_pInput->CloseFile();
}
