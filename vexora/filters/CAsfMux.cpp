/*
 * Receives samples from the input pins and passes each one as a media object to m_writer, which
 * builds the ASF file. OpenFile describes the streams in pin order, so a stream's number means the
 * same pin here and in the writer. WriteSample completes missing times from m_streamEnds and
 * SampleLength before it hands the data on, and CloseFile picks the normal or the shortened
 * ending.
 */
#include "CAsfMux.h"

#include <algorithm>
#include <new>

#include "MuxInputTypes.h"
#include "VexoraFilterIds.h"

namespace {

const int kAsfMuxStreams = 8;
const REFERENCE_TIME kAsfMuxUnitsPerSecond = 10000000;

} // namespace

CUnknown* CALLBACK CAsfMux::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CAsfMux* pFilter = new (std::nothrow) CAsfMux(pUnk, phr);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return static_cast<CBaseFilter*>(pFilter);
}

CAsfMux::CAsfMux(LPUNKNOWN pUnk, HRESULT* phr)
    : CFileSinkFilter(NAME("Vexora ASF mux"), pUnk, CLSID_VexoraAsfMux, kAsfMuxStreams, phr)
{
}

HRESULT CAsfMux::CheckInputType(const CMediaType* pmt)
{
    return IsMuxVideoType(pmt) || IsMuxAudioType(pmt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAsfMux::OpenFile(const std::wstring& path, const std::vector<CFileSinkInputPin*>& streams)
{
    std::vector<AsfStreamFormat> formats;
    for (CFileSinkInputPin* pin : streams)
    {
        const CMediaType& mt = pin->CurrentMediaType();
        const bool video = IsMuxVideoType(&mt);
        formats.push_back({video ? AsfStreamKind::Video : AsfStreamKind::Audio,
                           video ? MuxVideoFormatBlock(mt) : MuxAudioFormatBlock(mt)});
    }
    m_streamEnds.assign(streams.size(), 0);
    return m_writer.Open(path, formats);
}

REFERENCE_TIME CAsfMux::SampleLength(int stream, long size) const
{
    const CMediaType& mt = StreamPin(stream)->CurrentMediaType();
    if (IsMuxVideoType(&mt))
    {
        const REFERENCE_TIME frame = reinterpret_cast<const VIDEOINFOHEADER*>(mt.Format())->AvgTimePerFrame;
        // Without a frame time 30 frames per second are assumed, 333333 units each.
        return frame > 0 ? frame : kAsfMuxUnitsPerSecond / 30;
    }
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(mt.Format());
    // Widened before multiplying, since long has 32 bits here: 17640 bytes at 176400 bytes per
    // second give 1000000 units, a tenth of a second.
    return static_cast<REFERENCE_TIME>(size) * kAsfMuxUnitsPerSecond / wfx->nAvgBytesPerSec;
}

HRESULT CAsfMux::WriteSample(int stream, IMediaSample* pSample)
{
    BYTE* pData = NULL;
    const HRESULT hr = pSample->GetPointer(&pData);
    if (FAILED(hr))
    {
        return hr;
    }
    const long size = pSample->GetActualDataLength();
    if (size < 0)
    {
        return E_UNEXPECTED;
    }
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const HRESULT time = pSample->GetTime(&start, &stop);
    if (FAILED(time))
    {
        start = m_streamEnds[stream];
    }
    // GetTime can also succeed with a start time alone, so anything but S_OK gets a computed stop,
    // as does a stop that is not after the start.
    if (time != S_OK || stop <= start)
    {
        stop = start + SampleLength(stream, size);
    }
    // The writer takes unsigned times, where a negative one would turn huge. A sample from -50000
    // to 283333 is written as 0 to 283333, one wholly before zero as 0 to 0.
    start = std::max<REFERENCE_TIME>(start, 0);
    stop = std::max(stop, start);
    m_streamEnds[stream] = stop;
    const bool key = IsMuxKeySample(StreamPin(stream)->CurrentMediaType(), pSample);
    return m_writer.WriteObject(static_cast<size_t>(stream), static_cast<uint64_t>(start), static_cast<uint64_t>(stop),
                                key, pData, static_cast<uint32_t>(size));
}

HRESULT CAsfMux::CloseFile(bool failed)
{
    // After a failed write the file keeps every packet written completely before it.
    if (failed)
    {
        m_writer.FinishAfterFailure();
        return S_OK;
    }
    return m_writer.Finish();
}
