// The toolkit's ASF source filter (demultiplexer): loads a file through the toolkit's own ASF
// reader and offers one output pin per video or audio stream, in the file's order, each with its
// stream's whole format block. The pins position themselves as the AVI source's do. A file that is
// not ASF, or a damaged one, fails to load with VFW_E_INVALID_FILE_FORMAT; one without a whole
// object to offer with VFW_E_FILE_TOO_SHORT.
#pragma once

#include "CAsfReader.h"
#include "CFileSourceFilter.h"

extern const CLSID CLSID_VexoraAsfSource;

class CAsfSourceFilter : public CFileSourceFilter
{
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

private:
    explicit CAsfSourceFilter(LPUNKNOWN pUnk);

    HRESULT ReadStreams(CAviFileSource& file) override;
    size_t StreamCount() const override;
    HRESULT DescribeStream(size_t stream, CMediaType& type) const override;
    CSourceStream* CreatePin(size_t stream, LPCWSTR name, const CMediaType& type, CAviFileSource& file,
                             CCritSec& readLock, HRESULT* phr) override;

    CAsfReader m_reader;
};
