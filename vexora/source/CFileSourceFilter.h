// What the toolkit's file source filters share: IFileSourceFilter over one file per filter, opened
// for reading only and shared with every other opener until the filter goes, and one output pin
// per stream the toolkit can describe ("Video N", "Audio N", in the file's order). A container's
// filter reads the streams and makes each stream's pin.
#pragma once

#include <streams.h>

#include <string>

#include "CAviFileSource.h"

class CFileSourceFilter : public CSource, public IFileSourceFilter
{
public:
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IFileSourceFilter. Load takes one file per filter (E_UNEXPECTED for a second); a file the
    // container's reader refuses fails with what it answers, and a file without a stream to offer
    // with VFW_E_FILE_TOO_SHORT.
    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

protected:
    CFileSourceFilter(LPCTSTR name, LPUNKNOWN pUnk, REFCLSID clsid, REFGUID subtype);

    // Reads the container's streams from the opened file: S_OK, or the failure Load returns.
    virtual HRESULT ReadStreams(CAviFileSource& file) = 0;
    virtual size_t StreamCount() const = 0;
    // The stream's media type; a failure leaves the stream out.
    virtual HRESULT DescribeStream(size_t stream, CMediaType& type) const = 0;
    // The stream's pin, which adds itself to the filter (the filter deletes it).
    virtual CSourceStream* CreatePin(size_t stream, LPCWSTR name, const CMediaType& type, CAviFileSource& file,
                                     CCritSec& readLock, HRESULT* phr) = 0;

private:
    HRESULT AddStreamPins();

    const GUID m_subtype;
    CAviFileSource m_file;
    CCritSec m_readLock;
    std::wstring m_path;
};
