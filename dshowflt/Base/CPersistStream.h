// IPersistStream for a filter. The stream holds, when the filter's software version is not
// 0, the version as a 24-byte text (WriteInt), then the filter's own record written by
// WriteToStream. The filter object supplies IUnknown and GetClassID.
#pragma once

#include "BasePlatform.h"

class CPersistStream : public IPersistStream
{
public:
    CPersistStream(IUnknown* punk, HRESULT* phr);
    virtual ~CPersistStream();

    // IPersistStream
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP Load(LPSTREAM pStm) override;
    STDMETHODIMP Save(LPSTREAM pStm, BOOL fClearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* pcbSize) override;

    // The filter's record.
    virtual HRESULT WriteToStream(IStream* pStream);
    virtual HRESULT ReadFromStream(IStream* pStream);
    // The largest record WriteToStream writes, in bytes.
    virtual int SizeMax() { return 0; }
    // Non-zero to store the version text before the record.
    virtual DWORD GetSoftwareVersion() { return 0; }

    HRESULT SetDirty(BOOL fDirty)
    {
        m_fDirty = fDirty;
        return S_OK;
    }

    // An integer as 12 wide characters (24 bytes): right-aligned in 11, then a space.
    static HRESULT WriteInt(IStream* pIStream, int n);
    // Reads an integer written by WriteInt; hr receives the stream's error or E_FAIL.
    static int ReadInt(IStream* pIStream, HRESULT& hr);

    static const int VERSION_TEXT_BYTES = 24;

protected:
    // The version read from the stream by Load (0 when the record has none).
    DWORD mPS_dwFileVersion;
    BOOL m_fDirty;
};
