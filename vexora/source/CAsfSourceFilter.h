// The toolkit's ASF source filter (demultiplexer): loads a file through the toolkit's own ASF
// reader and offers one output pin per video or audio stream, in the file's order, each with its
// stream's whole format block. The pins position themselves as the AVI source's do. The file
// stays open, for reading only and shared with every other opener, until the filter goes.
#pragma once

#include <streams.h>

#include <string>

#include "CAsfReader.h"
#include "CAviFileSource.h"

extern const CLSID CLSID_VexoraAsfSource;

class CAsfSourceFilter : public CSource, public IFileSourceFilter
{
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IFileSourceFilter. Load takes one file per filter; a file that is not ASF fails with
    // VFW_E_INVALID_FILE_FORMAT, a damaged one with VFW_E_INVALID_FILE_FORMAT too, and one without
    // a whole object to offer with VFW_E_FILE_TOO_SHORT.
    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

private:
    explicit CAsfSourceFilter(LPUNKNOWN pUnk);

    HRESULT AddStreamPins();

    CAviFileSource m_file;
    CAsfReader m_reader;
    CCritSec m_readLock;
    std::wstring m_path;
};
