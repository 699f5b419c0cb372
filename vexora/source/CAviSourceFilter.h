// The toolkit's AVI source filter: loads a file through the toolkit's own readers (the platform's
// splitters offer no type for a KSCR stream or stop on a file of several RIFF chunks; a WAV file
// is read by the same filter) and offers one output pin per video or audio stream, in the file's
// order. A file that is not AVI or WAV fails to load with VFW_E_INVALID_FILE_FORMAT; a run-length
// stream whose first frame cannot be decoded gets no pin (VFW_E_FILE_TOO_SHORT when no stream is
// left).
#pragma once

#include <vector>

#include "AviStream.h"
#include "CFileSourceFilter.h"

extern const CLSID CLSID_VexoraAviSource;

class CAviSourceFilter : public CFileSourceFilter
{
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

private:
    explicit CAviSourceFilter(LPUNKNOWN pUnk);

    HRESULT ReadStreams(CAviFileSource& file) override;
    size_t StreamCount() const override;
    HRESULT DescribeStream(size_t stream, CMediaType& type) const override;
    CSourceStream* CreatePin(size_t stream, LPCWSTR name, const CMediaType& type, CAviFileSource& file,
                             CCritSec& readLock, HRESULT* phr) override;

    std::vector<AviStream> m_streams;
};
