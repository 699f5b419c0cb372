#include "CAviMux.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "MuxInputTypes.h"
#include "VexoraFilterIds.h"

namespace {

const REFERENCE_TIME kUnitsPerSecond = 10000000;
const int kMaxStreams = 8;

void ReduceTo32(uint64_t& a, uint64_t& b)
{
    while (a > 0xFFFFFFFFu || b > 0xFFFFFFFFu)
    {
        a >>= 1;
        b >>= 1;
    }
}

AviStreamInfo VideoStreamInfo(const CMediaType& mt)
{
    const VIDEOINFOHEADER* vih = reinterpret_cast<const VIDEOINFOHEADER*>(mt.Format());
    const BITMAPINFOHEADER& bih = vih->bmiHeader;
    AviStreamInfo info;
    info.video = true;
    info.format = MuxVideoFormatBlock(mt);
    const bool uncompressed = bih.biCompression == BI_RGB || bih.biCompression == BI_BITFIELDS;
    info.handler = uncompressed ? MakeFourCC('D', 'I', 'B', ' ') : bih.biCompression;
    // Without a frame time in the type the file is written at 30 frames per second.
    uint64_t scale = vih->AvgTimePerFrame > 0 ? static_cast<uint64_t>(vih->AvgTimePerFrame) : 1;
    uint64_t rate = vih->AvgTimePerFrame > 0 ? kUnitsPerSecond : 30;
    ReduceTo32(scale, rate);
    info.scale = static_cast<uint32_t>(scale);
    info.rate = static_cast<uint32_t>(rate);
    info.sampleSize = 0;
    info.width = static_cast<uint32_t>(bih.biWidth);
    info.height = static_cast<uint32_t>(labs(bih.biHeight));
    return info;
}

AviStreamInfo AudioStreamInfo(const CMediaType& mt)
{
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(mt.Format());
    AviStreamInfo info;
    info.format = MuxAudioFormatBlock(mt);
    info.scale = wfx->nBlockAlign;
    info.rate = wfx->nAvgBytesPerSec;
    info.sampleSize = wfx->nBlockAlign;
    return info;
}

} // namespace

CUnknown* CALLBACK CAviMux::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CAviMux* pFilter = new (std::nothrow) CAviMux(pUnk, phr);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return static_cast<CBaseFilter*>(pFilter);
}

CAviMux::CAviMux(LPUNKNOWN pUnk, HRESULT* phr)
    : CFileSinkFilter(NAME("Vexora AVI mux"), pUnk, CLSID_VexoraAviMux, kMaxStreams, phr), m_masterStream(-1),
      m_mode(INTERLEAVE_CAPTURE), m_interleave(kUnitsPerSecond), m_preroll(0)
{
}

STDMETHODIMP CAviMux::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IConfigAviMux)
    {
        return GetInterface(static_cast<IConfigAviMux*>(this), ppv);
    }
    if (riid == IID_IConfigInterleaving)
    {
        return GetInterface(static_cast<IConfigInterleaving*>(this), ppv);
    }
    return CFileSinkFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CAviMux::CheckInputType(const CMediaType* pmt)
{
    return IsMuxVideoType(pmt) || IsMuxAudioType(pmt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

STDMETHODIMP CAviMux::SetMasterStream(LONG iStream)
{
    if (iStream < -1 || iStream >= kMaxStreams)
    {
        return E_INVALIDARG;
    }
    CAutoLock lock(&m_csSettings);
    m_masterStream = iStream;
    return S_OK;
}

STDMETHODIMP CAviMux::GetMasterStream(LONG* pStream)
{
    CheckPointer(pStream, E_POINTER);
    CAutoLock lock(&m_csSettings);
    *pStream = m_masterStream;
    return S_OK;
}

STDMETHODIMP CAviMux::SetOutputCompatibilityIndex(BOOL fOldIndex)
{
    return fOldIndex ? S_OK : E_NOTIMPL;
}

STDMETHODIMP CAviMux::GetOutputCompatibilityIndex(BOOL* pfOldIndex)
{
    CheckPointer(pfOldIndex, E_POINTER);
    *pfOldIndex = TRUE;
    return S_OK;
}

void CAviMux::SetStreamEnd(int stream, REFERENCE_TIME end)
{
    CAutoLock lock(&m_csSettings);
    m_streamEnds[stream] = end;
}

STDMETHODIMP CAviMux::put_Mode(InterleavingMode mode)
{
    if (mode < INTERLEAVE_NONE || mode > INTERLEAVE_NONE_BUFFERED)
    {
        return E_INVALIDARG;
    }
    if (!IsStopped())
    {
        return VFW_E_WRONG_STATE;
    }
    CAutoLock lock(&m_csSettings);
    m_mode = mode;
    return S_OK;
}

STDMETHODIMP CAviMux::get_Mode(InterleavingMode* pMode)
{
    CheckPointer(pMode, E_POINTER);
    CAutoLock lock(&m_csSettings);
    *pMode = m_mode;
    return S_OK;
}

STDMETHODIMP CAviMux::put_Interleaving(const REFERENCE_TIME* prtInterleave, const REFERENCE_TIME* prtPreroll)
{
    if ((prtInterleave != NULL && *prtInterleave <= 0) || (prtPreroll != NULL && *prtPreroll < 0))
    {
        return E_INVALIDARG;
    }
    if (!IsStopped())
    {
        return VFW_E_WRONG_STATE;
    }
    CAutoLock lock(&m_csSettings);
    if (prtInterleave != NULL)
    {
        m_interleave = *prtInterleave;
    }
    if (prtPreroll != NULL)
    {
        m_preroll = *prtPreroll;
    }
    return S_OK;
}

STDMETHODIMP CAviMux::get_Interleaving(REFERENCE_TIME* prtInterleave, REFERENCE_TIME* prtPreroll)
{
    CheckPointer(prtInterleave, E_POINTER);
    CheckPointer(prtPreroll, E_POINTER);
    CAutoLock lock(&m_csSettings);
    *prtInterleave = m_interleave;
    *prtPreroll = m_preroll;
    return S_OK;
}

HRESULT CAviMux::OpenFile(const std::wstring& path, const std::vector<CFileSinkInputPin*>& streams)
{
    std::vector<AviStreamInfo> infos;
    m_state.assign(streams.size(), StreamState());
    for (size_t i = 0; i < streams.size(); i++)
    {
        const CMediaType& mt = streams[i]->CurrentMediaType();
        if (IsMuxVideoType(&mt))
        {
            infos.push_back(VideoStreamInfo(mt));
            m_state[i].frameTime = reinterpret_cast<const VIDEOINFOHEADER*>(mt.Format())->AvgTimePerFrame;
        }
        else
        {
            infos.push_back(AudioStreamInfo(mt));
        }
    }
    WCHAR split[32];
    const DWORD length = GetEnvironmentVariableW(L"VEXORA_AVI_RIFF_SPLIT_BYTES", split, 32);
    const uint64_t splitSize = length > 0 && length < 32 ? wcstoull(split, NULL, 10) : 0;
    m_writer.SetRiffSplitSize(splitSize > 0 ? splitSize : CAviFileWriter::kDefaultRiffSplitSize);
    return m_writer.Open(path, infos);
}

HRESULT CAviMux::WriteEmptyChunksUntil(int stream, REFERENCE_TIME time)
{
    StreamState& s = m_state[stream];
    const double position = static_cast<double>(time - s.firstTime) / static_cast<double>(s.frameTime);
    const uint64_t frame = position > 0 ? static_cast<uint64_t>(std::llround(position)) : 0;
    for (; s.nextFrame < frame; s.nextFrame++)
    {
        const HRESULT hr = m_writer.WriteChunk(stream, NULL, 0, false);
        if (FAILED(hr))
        {
            return hr;
        }
    }
    return S_OK;
}

HRESULT CAviMux::WriteChunk(int stream, REFERENCE_TIME time, bool timeValid, const uint8_t* data, uint32_t size,
                            bool key)
{
    StreamState& s = m_state[stream];
    if (s.frameTime > 0 && timeValid)
    {
        if (!s.hasFirst)
        {
            s.firstTime = time;
            s.hasFirst = true;
        }
        // Frames the source dropped: empty chunks keep the later frames at their times.
        const HRESULT hr = WriteEmptyChunksUntil(stream, time);
        if (FAILED(hr))
        {
            return hr;
        }
    }
    s.nextFrame++;
    return m_writer.WriteChunk(stream, data, size, key);
}

HRESULT CAviMux::WriteStreamEnds(const std::map<int, REFERENCE_TIME>& ends)
{
    for (int stream = 0; stream < static_cast<int>(m_state.size()); stream++)
    {
        const StreamState& s = m_state[stream];
        if (s.frameTime <= 0 || !s.hasFirst)
        {
            continue;
        }
        // The later of the end given and the last picture's stop, where there is either.
        const auto given = ends.find(stream);
        if (given == ends.end() && !s.hasStop)
        {
            continue;
        }
        REFERENCE_TIME end = given != ends.end() ? given->second : s.lastStop;
        if (s.hasStop)
        {
            end = std::max(end, s.lastStop);
        }
        const HRESULT hr = WriteEmptyChunksUntil(stream, end);
        if (FAILED(hr))
        {
            return hr;
        }
    }
    return S_OK;
}

HRESULT CAviMux::WriteSample(int stream, IMediaSample* pSample)
{
    const CMediaType& mt = StreamPin(stream)->CurrentMediaType();
    BYTE* pData = NULL;
    HRESULT hr = pSample->GetPointer(&pData);
    if (FAILED(hr))
    {
        return hr;
    }
    const long size = pSample->GetActualDataLength();
    if (size < 0)
    {
        return E_UNEXPECTED;
    }
    const bool key = IsMuxKeySample(mt, pSample);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const HRESULT hrTime = pSample->GetTime(&start, &stop);
    const bool timeValid = SUCCEEDED(hrTime);
    StreamState& s = m_state[stream];
    if (!timeValid)
    {
        start = s.lastTime;
    }
    s.lastTime = start;
    // A picture lasts until its stop: frames its source dropped after the last one end there.
    if (hrTime == S_OK && stop > start)
    {
        s.lastStop = s.hasStop ? std::max(s.lastStop, stop) : stop;
        s.hasStop = true;
    }
    InterleavingMode mode;
    get_Mode(&mode);
    if (mode != INTERLEAVE_FULL)
    {
        return WriteChunk(stream, start, timeValid, pData, static_cast<uint32_t>(size), key);
    }
    Held held;
    held.time = start;
    held.key = key;
    held.data.assign(pData, pData + size);
    s.held.push_back(std::move(held));
    return Drain(false);
}

HRESULT CAviMux::Drain(bool all)
{
    REFERENCE_TIME window = 0;
    {
        CAutoLock lock(&m_csSettings);
        window = m_interleave + m_preroll;
    }
    for (;;)
    {
        int earliest = -1;
        bool waiting = false;
        REFERENCE_TIME newest = 0;
        for (int i = 0; i < static_cast<int>(m_state.size()); i++)
        {
            const StreamState& s = m_state[i];
            if (s.held.empty())
            {
                waiting = waiting || !s.ended;
                continue;
            }
            newest = std::max(newest, s.held.back().time);
            if (earliest < 0 || s.held.front().time < m_state[earliest].held.front().time)
            {
                earliest = i;
            }
        }
        if (earliest < 0)
        {
            return S_OK;
        }
        // A stream that has nothing yet holds the others back, but never longer than the
        // interleave window.
        StreamState& s = m_state[earliest];
        if (!all && waiting && newest - s.held.front().time <= window)
        {
            return S_OK;
        }
        const Held& held = s.held.front();
        const HRESULT hr =
            WriteChunk(earliest, held.time, true, held.data.data(), static_cast<uint32_t>(held.data.size()), held.key);
        s.held.pop_front();
        if (FAILED(hr))
        {
            return hr;
        }
    }
}

HRESULT CAviMux::StreamEnded(int stream)
{
    m_state[stream].ended = true;
    return Drain(false);
}

HRESULT CAviMux::CloseFile(bool failed)
{
    LONG master = -1;
    GetMasterStream(&master);
    const int masterStream = master < StreamCount() ? master : -1;
    // The ends set belong to this file.
    std::map<int, REFERENCE_TIME> ends;
    {
        CAutoLock lock(&m_csSettings);
        ends.swap(m_streamEnds);
    }
    // After a failed write the file keeps every chunk written before it; samples still held
    // back for interleaving are dropped.
    if (failed)
    {
        m_writer.FinishAfterFailure(masterStream);
        return S_OK;
    }
    HRESULT hr = Drain(true);
    if (SUCCEEDED(hr))
    {
        hr = WriteStreamEnds(ends);
    }
    if (FAILED(hr))
    {
        m_writer.FinishAfterFailure(masterStream);
        return hr;
    }
    return m_writer.Finish(masterStream);
}
