// The toolkit's WAV writer for audio-only capture: one input pin taking audio with a
// WAVEFORMATEX, written through CWavFileWriter into the file named by IFileSinkFilter.
#pragma once

#include <streams.h>

#include "CFileSinkFilter.h"
#include "CWavFileWriter.h"

class CWavWriter : public CFileSinkFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    HRESULT CheckInputType(const CMediaType* pmt) override;

protected:
    HRESULT OpenFile(const std::wstring& path, const std::vector<CFileSinkInputPin*>& streams) override;
    HRESULT WriteSample(int stream, IMediaSample* pSample) override;
    HRESULT CloseFile(bool failed) override;

private:
    CWavWriter(LPUNKNOWN pUnk, HRESULT* phr);

    CWavFileWriter m_writer;
};
