// The toolkit's ASF writer: a multiplexer that writes its streams into an ASF file
// (CAsfFileWriter) as the samples arrive. It takes compressed or uncompressed video
// (VIDEOINFOHEADER) and audio (WAVEFORMATEX) on input pins "Input 01", "Input 02", ...; a new
// pin appears whenever all are connected. Nothing is re-encoded: each sample becomes one media
// object with its presentation time and, for video, the key-frame flag of its sync point. The
// streams need not arrive interleaved: one may be delivered well ahead of another, as a merge
// delivers them.
#pragma once

#include <streams.h>

#include <string>
#include <vector>

#include "CAsfFileWriter.h"
#include "CFileSinkFilter.h"

class CAsfMux : public CFileSinkFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    HRESULT CheckInputType(const CMediaType* pmt) override;

protected:
    HRESULT OpenFile(const std::wstring& path, const std::vector<CFileSinkInputPin*>& streams) override;
    HRESULT WriteSample(int stream, IMediaSample* pSample) override;
    HRESULT CloseFile(bool failed) override;

private:
    explicit CAsfMux(LPUNKNOWN pUnk, HRESULT* phr);

    // The length of a sample without a stop time.
    REFERENCE_TIME SampleLength(int stream, long size) const;

    CAsfFileWriter m_writer;
    // Each stream's end of its last sample: the start of a sample without a time.
    std::vector<REFERENCE_TIME> m_streamEnds;
};
