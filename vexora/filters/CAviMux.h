// The toolkit's AVI writer: a multiplexer that writes its streams straight into an OpenDML
// AVI file (CAviFileWriter). It takes video (VIDEOINFOHEADER) and audio (WAVEFORMATEX) on
// input pins "Input 01", "Input 02", ...; a new pin appears whenever all are connected.
//
// IConfigAviMux sets the master stream (-1 none, else a stream number in pin order): the
// other streams' rates are adjusted at the end so that they last as long as the master.
// IConfigInterleaving sets the mode: INTERLEAVE_FULL writes the chunks of all streams in time
// order, holding samples back (at most the interleave period plus the preroll) until every
// running stream has one; any other mode writes each chunk as it arrives. Video frames
// missing from the timestamps are written as empty chunks, so the file keeps its timing; so
// are those missing at the end of a video stream, up to the latest stop time of its samples
// or the time it ends given (SetStreamEnd), whichever is later. Key frames come from the
// samples' sync points.
//
// The environment variable VEXORA_AVI_RIFF_SPLIT_BYTES lowers the size of each RIFF chunk
// (normally 1 GB), so tests can make short recordings span several.
#pragma once

#include <streams.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "CAviFileWriter.h"
#include "CFileSinkFilter.h"

class CAviMux : public CFileSinkFilter, public IConfigAviMux, public IConfigInterleaving
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckInputType(const CMediaType* pmt) override;

    // IConfigAviMux. The legacy 'idx1' index is always written.
    STDMETHODIMP SetMasterStream(LONG iStream) override;
    STDMETHODIMP GetMasterStream(LONG* pStream) override;
    STDMETHODIMP SetOutputCompatibilityIndex(BOOL fOldIndex) override;
    STDMETHODIMP GetOutputCompatibilityIndex(BOOL* pfOldIndex) override;

    // The time a video stream ends (in its samples' times): when the file closes, the frames its
    // source did not deliver before then are written as empty chunks, as dropped frames are.
    // Kept until the file closes; other streams ignore it.
    void SetStreamEnd(int stream, REFERENCE_TIME end);

    // IConfigInterleaving; changes only while stopped.
    STDMETHODIMP put_Mode(InterleavingMode mode) override;
    STDMETHODIMP get_Mode(InterleavingMode* pMode) override;
    STDMETHODIMP put_Interleaving(const REFERENCE_TIME* prtInterleave, const REFERENCE_TIME* prtPreroll) override;
    STDMETHODIMP get_Interleaving(REFERENCE_TIME* prtInterleave, REFERENCE_TIME* prtPreroll) override;

protected:
    HRESULT OpenFile(const std::wstring& path, const std::vector<CFileSinkInputPin*>& streams) override;
    HRESULT WriteSample(int stream, IMediaSample* pSample) override;
    HRESULT StreamEnded(int stream) override;
    HRESULT CloseFile(bool failed) override;

private:
    explicit CAviMux(LPUNKNOWN pUnk, HRESULT* phr);

    struct Held
    {
        REFERENCE_TIME time;
        bool key;
        std::vector<uint8_t> data;
    };
    struct StreamState
    {
        REFERENCE_TIME frameTime = 0;
        REFERENCE_TIME firstTime = 0;
        REFERENCE_TIME lastTime = 0;
        // The latest stop of a sample that had one.
        REFERENCE_TIME lastStop = 0;
        bool hasStop = false;
        bool hasFirst = false;
        bool ended = false;
        uint64_t nextFrame = 0;
        std::deque<Held> held;
    };

    HRESULT WriteChunk(int stream, REFERENCE_TIME time, bool timeValid, const uint8_t* data, uint32_t size, bool key);
    // Empty chunks until the video stream holds the frames up to `time`.
    HRESULT WriteEmptyChunksUntil(int stream, REFERENCE_TIME time);
    // The empty chunks that bring each video stream up to its end: the end set, or the latest
    // stop of its samples when that is later.
    HRESULT WriteStreamEnds(const std::map<int, REFERENCE_TIME>& ends);
    // Writes held samples in time order; `all` empties the queues.
    HRESULT Drain(bool all);

    CCritSec m_csSettings;
    LONG m_masterStream;
    InterleavingMode m_mode;
    REFERENCE_TIME m_interleave;
    REFERENCE_TIME m_preroll;
    // Set ends by stream (guarded by m_csSettings).
    std::map<int, REFERENCE_TIME> m_streamEnds;
    CAviFileWriter m_writer;
    std::vector<StreamState> m_state;
};
