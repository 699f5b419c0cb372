// The toolkit's AVI source filter: loads a file through the toolkit's own readers (the platform's
// splitters offer no type for a KSCR stream or stop on a file of several RIFF chunks; a WAV file
// is read by the same filter) and offers one output pin per video or audio stream, in the
// file's order. The file stays open, for
// reading only and shared with every other opener, until the filter goes.
#pragma once

#include <streams.h>

#include <string>
#include <vector>

#include "CAviFileSource.h"
#include "AviStream.h"

extern const CLSID CLSID_VexoraAviSource;

class CAviSourceFilter : public CSource, public IFileSourceFilter
{
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IFileSourceFilter. Load takes one file per filter; a file that is not AVI or WAV fails with
    // VFW_E_INVALID_FILE_FORMAT, a file without a stream to offer with VFW_E_FILE_TOO_SHORT.
    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

private:
    explicit CAviSourceFilter(LPUNKNOWN pUnk);

    HRESULT AddStreamPins();

    CAviFileSource m_file;
    std::vector<AviStream> m_streams;
    CCritSec m_readLock;
    std::wstring m_path;
};
