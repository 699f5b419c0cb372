// The input pin of a CTestStreamFileSink: takes MEDIATYPE_Stream and answers IStream over the
// sink's file, opened when the pin goes active.
#pragma once

#include <streams.h>

class CTestStreamFileSink;

// The IStream side and the pin side share one identity: DECLARE_IUNKNOWN routes the reference
// counting of both bases to the pin, and a base class pin counts on its filter. A caller holding
// the IStream therefore keeps the sink alive.
class CTestStreamFilePin : public CBaseInputPin, public IStream
{
public:
    CTestStreamFilePin(CTestStreamFileSink* pSink, CCritSec* pLock, HRESULT* phr);
    ~CTestStreamFilePin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT Active() override;
    // Samples are accepted and dropped, since the data reaches the file through IStream.
    STDMETHODIMP Receive(IMediaSample*) override { return S_OK; }
    STDMETHODIMP EndOfStream() override;

    // Releases the file stream; the next Active then creates the file anew.
    void CloseFile();

    // IStream over the file.
    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNew) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override;
    STDMETHODIMP CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pRead, ULARGE_INTEGER* pWritten) override;
    STDMETHODIMP Commit(DWORD flags) override;
    STDMETHODIMP Revert() override;
    STDMETHODIMP LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override;
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override;
    STDMETHODIMP Stat(STATSTG* pstatstg, DWORD flag) override;
    STDMETHODIMP Clone(IStream** ppstm) override;

private:
    // Not counted: the sink owns the pin and outlives it.
    CTestStreamFileSink* m_pSink;
    // Holds one reference while the file is open, NULL otherwise.
    IStream* m_pFile;
};
