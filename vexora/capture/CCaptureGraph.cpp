#include "CCaptureGraph.h"

#include <new>
#include <vector>

#include "CAcmCompressor.h"
#include "CAsfMux.h"
#include "CAviMux.h"
#include "CPreviewTee.h"
#include "CRgb24Converter.h"
#include "CWavWriter.h"
#include "CWaveInPin.h"
#include "CWaveInSource.h"
#include "GraphFilters.h"
#include "GraphTransforms.h"
#include "CaptureModes.h"
#include "PreviewLayout.h"

namespace {

// The period of the advise kept on a graph's clock.
const REFERENCE_TIME kClockTick = 1000000; // 100 ms
// How long a stop waits at most for the sound of its moment to reach the file: far beyond what
// a busy machine's sound server and worker hold back (a few tenths of a second); a sound stream
// that has not ended by then is cut off there, and the stop goes on.
const DWORD kSoundEndWaitMs = 5000;

// Sets the PCM format a capture pin records with, through its stream configuration.
HRESULT SetRecordingFormat(IPin* pPin, const WAVEFORMATEX& format)
{
    ComPtr<IAMStreamConfig> config;
    HRESULT hr = pPin->QueryInterface(IID_IAMStreamConfig, reinterpret_cast<void**>(config.Receive()));
    CMediaType mt;
    if (SUCCEEDED(hr))
    {
        hr = MakePcmMediaType(&mt, format);
    }
    return SUCCEEDED(hr) ? config->SetFormat(&mt) : hr;
}

} // namespace

CCaptureGraph::~CCaptureGraph()
{
    Teardown();
}

HRESULT CCaptureGraph::AddFilter(IBaseFilter* pFilter, LPCWSTR name)
{
    return m_graph->AddFilter(pFilter, name);
}

HRESULT CCaptureGraph::AddOwnFilter(CUnknown* pObject, LPCWSTR name, ComPtr<IBaseFilter>& filter)
{
    if (pObject == NULL)
    {
        return E_OUTOFMEMORY;
    }
    HRESULT hr = pObject->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(filter.Receive()));
    if (FAILED(hr))
    {
        delete pObject;
        return hr;
    }
    return AddFilter(filter.Get(), name);
}

HRESULT CCaptureGraph::Connect(IPin* pOut, IBaseFilter* pTo)
{
    ComPtr<IPin> in;
    HRESULT hr = FindFreePin(pTo, PINDIR_INPUT, in.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    return m_graph->ConnectDirect(pOut, in.Get(), NULL);
}

HRESULT CCaptureGraph::CreateSink(const CaptureGraphPlan& plan, ComPtr<IBaseFilter>& sink)
{
    HRESULT hr = S_OK;
    const bool avi = plan.format != VexoraTargetWav && plan.format != VexoraTargetAsf;
    CUnknown* pObject = plan.format == VexoraTargetWav   ? CWavWriter::CreateInstance(NULL, &hr)
                        : plan.format == VexoraTargetAsf ? CAsfMux::CreateInstance(NULL, &hr)
                                                         : CAviMux::CreateInstance(NULL, &hr);
    if (pObject != NULL && FAILED(hr))
    {
        delete pObject;
        return hr;
    }
    hr = AddOwnFilter(pObject, L"Writer", sink);
    if (FAILED(hr))
    {
        return hr;
    }
    if (avi)
    {
        m_aviMuxFilter = sink;
        m_pAviMux = static_cast<CAviMux*>(static_cast<CBaseFilter*>(pObject));
    }
    ComPtr<IFileSinkFilter> fileSink;
    hr = sink.As(IID_IFileSinkFilter, fileSink);
    if (SUCCEEDED(hr))
    {
        hr = fileSink->SetFileName(plan.path.c_str(), NULL);
    }
    return hr;
}

HRESULT CCaptureGraph::AddGate(LPCWSTR name, CFrameGate*& pGate, ComPtr<IBaseFilter>& filter, ComPtr<IPin>& out)
{
    HRESULT hrGate = S_OK;
    pGate = new (std::nothrow) CFrameGate(&hrGate);
    HRESULT hr = AddOwnFilter(pGate, name, filter);
    if (FAILED(hr))
    {
        pGate = NULL;
        return hr;
    }
    hr = Connect(out.Get(), filter.Get());
    if (SUCCEEDED(hr))
    {
        hr = FindFreePin(filter.Get(), PINDIR_OUTPUT, out.Receive());
    }
    return hr;
}

HRESULT CCaptureGraph::ConnectVideo(const CaptureGraphPlan& plan, IBaseFilter* pSink)
{
    ComPtr<IPin> devicePin;
    HRESULT hr = FindFreePin(plan.videoDevice, PINDIR_OUTPUT, devicePin.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    ComPtr<IPin> capturePin = devicePin;
    if (plan.previewWindow != NULL && pSink != NULL)
    {
        HRESULT hrTee = S_OK;
        CPreviewTee* pTee = new (std::nothrow) CPreviewTee(&hrTee);
        if (pTee != NULL && FAILED(hrTee))
        {
            delete pTee;
            return hrTee;
        }
        ComPtr<IBaseFilter> tee;
        hr = AddOwnFilter(pTee, L"Preview Tee", tee);
        if (SUCCEEDED(hr))
        {
            hr = Connect(devicePin.Get(), tee.Get());
        }
        ComPtr<IPin> previewPin;
        if (SUCCEEDED(hr))
        {
            hr = FindFreePin(tee.Get(), PINDIR_OUTPUT, capturePin.Receive());
        }
        if (SUCCEEDED(hr))
        {
            hr = tee->FindPin(L"Preview", previewPin.Receive());
        }
        if (SUCCEEDED(hr))
        {
            hr = AddPreview(previewPin.Get(), plan);
        }
        if (FAILED(hr))
        {
            return hr;
        }
    }
    else if (plan.previewWindow != NULL)
    {
        return AddPreview(devicePin.Get(), plan);
    }
    if (pSink == NULL)
    {
        return S_OK;
    }

    ComPtr<IPin> out = capturePin;
    hr = AddGate(L"Video Gate", m_pVideoGate, m_videoGateFilter, out);
    if (FAILED(hr))
    {
        return hr;
    }
    m_pVideoGate->SetPolicy(plan.policy, plan.frameDelay);
    if (plan.videoCompressor != NULL)
    {
        hr = AddFilter(plan.videoCompressor, L"Video Compressor");
        if (FAILED(hr))
        {
            return hr;
        }
        if (FAILED(Connect(out.Get(), plan.videoCompressor)))
        {
            // The compressor does not take the device's format: give it 24-bit RGB.
            ComPtr<IBaseFilter> converter;
            HRESULT hrConverter = S_OK;
            CUnknown* pConverter = CRgb24Converter::CreateInstance(NULL, &hrConverter);
            hr = AddOwnFilter(pConverter, L"RGB24 Converter", converter);
            if (SUCCEEDED(hr))
            {
                hr = Connect(out.Get(), converter.Get());
            }
            if (SUCCEEDED(hr))
            {
                hr = FindFreePin(converter.Get(), PINDIR_OUTPUT, out.Receive());
            }
            if (SUCCEEDED(hr))
            {
                hr = Connect(out.Get(), plan.videoCompressor);
            }
            if (FAILED(hr))
            {
                return hr;
            }
        }
        hr = FindFreePin(plan.videoCompressor, PINDIR_OUTPUT, out.Receive());
        if (FAILED(hr))
        {
            return hr;
        }
    }
    return Connect(out.Get(), pSink);
}

HRESULT CCaptureGraph::AddWaveInSource(const CaptureGraphPlan& plan, ComPtr<IBaseFilter>& source,
                                       CWaveInSource** ppSource, IPin** ppOut)
{
    HRESULT hr = S_OK;
    CUnknown* pSourceObject = CWaveInSource::CreateInstance(NULL, &hr);
    CWaveInSource* pSource = static_cast<CWaveInSource*>(pSourceObject);
    if (pSource != NULL)
    {
        pSource->SetDevice(static_cast<UINT>(plan.waveInDevice));
        // A recording's sound keeps its place beside the picture however late the device's first
        // sound comes; a preview plays the sound as it comes, with nothing ahead of it.
        pSource->SetPadsLateStart(m_recording);
    }
    hr = AddOwnFilter(pSourceObject, L"Audio Capture", source);
    if (SUCCEEDED(hr) && ppSource != NULL)
    {
        *ppSource = pSource;
    }
    if (SUCCEEDED(hr))
    {
        hr = FindFreePin(source.Get(), PINDIR_OUTPUT, ppOut);
    }
    if (SUCCEEDED(hr) && plan.audioFormat.wFormatTag != 0)
    {
        hr = SetRecordingFormat(*ppOut, plan.audioFormat);
    }
    return hr;
}

HRESULT CCaptureGraph::AddSoundPreview(const CaptureGraphPlan& plan)
{
    ComPtr<IBaseFilter> source;
    ComPtr<IPin> out;
    HRESULT hr = AddWaveInSource(plan, source, NULL, out.Receive());
    if (SUCCEEDED(hr) && plan.audioPreviewTap == kTapOutput)
    {
        hr = AddCompressionRoundTrip(plan, out);
    }
    if (SUCCEEDED(hr))
    {
        hr = AddFilter(plan.audioRenderer, L"Sound Preview");
    }
    if (SUCCEEDED(hr))
    {
        hr = Connect(out.Get(), plan.audioRenderer);
    }
    return hr;
}

HRESULT CCaptureGraph::UseOwnClock()
{
    // The platform's system clock can lose the wake-up that ends its advise thread (started
    // once a renderer times its frames on it) as its last reference goes, and the release then
    // waits for ever: a preview rebuilt while the machine was loaded never came back. A periodic
    // advise kept on the clock until it is gone bounds every sleep of that thread, so it sees
    // the end within one period. The clock is set once every filter is in.
    HRESULT hr = CoCreateInstance(CLSID_SystemClock, NULL, CLSCTX_INPROC_SERVER, IID_IReferenceClock,
                                  reinterpret_cast<void**>(m_clock.Receive()));
    if (SUCCEEDED(hr))
    {
        m_clockTicks = CreateSemaphoreW(NULL, 0, LONG_MAX, NULL);
        hr = m_clockTicks != NULL ? S_OK : HRESULT_FROM_WIN32(GetLastError());
    }
    REFERENCE_TIME now = 0;
    if (SUCCEEDED(hr))
    {
        hr = m_clock->GetTime(&now);
    }
    DWORD_PTR cookie = 0;
    if (SUCCEEDED(hr))
    {
        hr = m_clock->AdvisePeriodic(now, kClockTick, reinterpret_cast<HSEMAPHORE>(m_clockTicks), &cookie);
    }
    ComPtr<IMediaFilter> graphFilter;
    if (SUCCEEDED(hr))
    {
        hr = m_graph.As(IID_IMediaFilter, graphFilter);
    }
    if (SUCCEEDED(hr))
    {
        hr = graphFilter->SetSyncSource(m_clock.Get());
    }
    return hr;
}

HRESULT CCaptureGraph::UnclockSoundPreview(IBaseFilter* pRenderer)
{
    // The device's sound reaches the renderer later than its timestamps say (the sound
    // server's capture latency); on a clock the renderer would drop all of it. It plays the
    // sound as it comes instead, while the graph keeps the system clock that paces the screen
    // capture (the graph's own choice would be the renderer's clock).
    return pRenderer->SetSyncSource(NULL);
}

HRESULT CCaptureGraph::AddAudioCompressor(const CaptureGraphPlan& plan, ComPtr<IPin>& out)
{
    HRESULT hr = S_OK;
    ComPtr<IBaseFilter> acm;
    IBaseFilter* pCompressor = plan.audioCompressor;
    if (plan.acmFormatTag != 0)
    {
        CUnknown* pAcm = CAcmCompressor::CreateInstance(NULL, &hr);
        if (pAcm != NULL)
        {
            static_cast<CAcmCompressor*>(pAcm)->SetFormatTag(plan.acmFormatTag);
        }
        hr = AddOwnFilter(pAcm, L"Audio Compressor", acm);
        pCompressor = acm.Get();
    }
    else if (pCompressor != NULL)
    {
        hr = AddFilter(pCompressor, L"Audio Compressor");
    }
    if (FAILED(hr))
    {
        return hr;
    }
    if (pCompressor != NULL)
    {
        hr = Connect(out.Get(), pCompressor);
        if (SUCCEEDED(hr))
        {
            hr = FindFreePin(pCompressor, PINDIR_OUTPUT, out.Receive());
        }
    }
    return hr;
}

HRESULT CCaptureGraph::AddCompressionRoundTrip(const CaptureGraphPlan& plan, ComPtr<IPin>& out)
{
    HRESULT hr = AddAudioCompressor(plan, out);
    CMediaType coded;
    if (SUCCEEDED(hr))
    {
        hr = PreferredType(out.Get(), coded);
    }
    if (SUCCEEDED(hr) && (*coded.FormatType() != FORMAT_WaveFormatEx || coded.FormatLength() < sizeof(WAVEFORMATEX)))
    {
        hr = VFW_E_INVALIDMEDIATYPE;
    }
    ComPtr<IPin> decoded;
    if (SUCCEEDED(hr))
    {
        const WORD tag = reinterpret_cast<const WAVEFORMATEX*>(coded.Format())->wFormatTag;
        hr = AddSoundDecoder(m_graph.Get(), out.Get(), tag, decoded.Receive());
    }
    if (SUCCEEDED(hr))
    {
        out = decoded;
    }
    return hr;
}

HRESULT CCaptureGraph::ConnectAudio(const CaptureGraphPlan& plan, IBaseFilter* pSink)
{
    ComPtr<IPin> out;
    HRESULT hr = AddWaveInSource(plan, m_soundSourceFilter, &m_pSoundSource, out.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    hr = AddGate(L"Audio Gate", m_pAudioGate, m_audioGateFilter, out);
    if (SUCCEEDED(hr) && m_pVideoGate != NULL)
    {
        m_pAudioGate->StartWithPicture(m_pVideoGate);
    }
    if (SUCCEEDED(hr))
    {
        hr = AddAudioCompressor(plan, out);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    return Connect(out.Get(), pSink);
}

HRESULT CCaptureGraph::AddPreview(IPin* pPreviewPin, const CaptureGraphPlan& plan)
{
    ComPtr<IBaseFilter> renderer;
    HRESULT hr = CoCreateInstance(CLSID_VideoRenderer, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(renderer.Receive()));
    if (SUCCEEDED(hr))
    {
        hr = AddFilter(renderer.Get(), L"Preview");
    }
    ComPtr<IPin> in;
    if (SUCCEEDED(hr))
    {
        hr = FindFreePin(renderer.Get(), PINDIR_INPUT, in.Receive());
    }
    if (SUCCEEDED(hr))
    {
        hr = m_graph->Connect(pPreviewPin, in.Get());
    }
    if (SUCCEEDED(hr))
    {
        hr = m_graph->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(m_videoWindow.Receive()));
    }
    if (FAILED(hr))
    {
        return hr;
    }
    m_previewWindow = plan.previewWindow;
    m_videoWindow->put_Owner(reinterpret_cast<OAHWND>(m_previewWindow));
    m_videoWindow->put_WindowStyle(WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    LayoutPreview(plan.previewSizeMode);
    return S_OK;
}

void CCaptureGraph::LayoutPreview(long sizeMode)
{
    if (!m_videoWindow || m_previewWindow == NULL)
    {
        return;
    }
    RECT client = {0, 0, 0, 0};
    GetClientRect(m_previewWindow, &client);
    long width = 0;
    long height = 0;
    ComPtr<IBasicVideo> basicVideo;
    if (SUCCEEDED(m_graph->QueryInterface(IID_IBasicVideo, reinterpret_cast<void**>(basicVideo.Receive()))))
    {
        basicVideo->GetVideoSize(&width, &height);
    }
    const RECT rc = PreviewRect(sizeMode, client.right, client.bottom, width, height);
    m_videoWindow->SetWindowPosition(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

HRESULT CCaptureGraph::ConfigureAviSink(const CaptureGraphPlan& plan, IBaseFilter* pSink)
{
    ComPtr<IConfigAviMux> config;
    HRESULT hr = pSink->QueryInterface(IID_IConfigAviMux, reinterpret_cast<void**>(config.Receive()));
    if (FAILED(hr))
    {
        return hr;
    }
    // Streams are numbered in connection order: video first.
    const bool video = plan.videoDevice != NULL;
    const bool audio = plan.waveInDevice >= 0;
    LONG master = -1;
    if (plan.masterStream == 0 && video)
    {
        master = 0;
    }
    else if (plan.masterStream == 1 && audio)
    {
        master = video ? 1 : 0;
    }
    hr = config->SetMasterStream(master);
    if (FAILED(hr))
    {
        return hr;
    }
    if (plan.interleave >= INTERLEAVE_NONE && plan.interleave <= INTERLEAVE_NONE_BUFFERED)
    {
        ComPtr<IConfigInterleaving> interleaving;
        hr = pSink->QueryInterface(IID_IConfigInterleaving, reinterpret_cast<void**>(interleaving.Receive()));
        if (SUCCEEDED(hr))
        {
            hr = interleaving->put_Mode(static_cast<InterleavingMode>(plan.interleave));
        }
    }
    return hr;
}

HRESULT CCaptureGraph::Build(const CaptureGraphPlan& plan)
{
    Teardown();
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(m_graph.Receive()));
    if (SUCCEEDED(hr))
    {
        hr = m_graph.As(IID_IMediaControl, m_control);
    }
    if (SUCCEEDED(hr))
    {
        hr = m_graph.As(IID_IMediaEventEx, m_events);
    }
    m_recording = !plan.path.empty();
    ComPtr<IBaseFilter> sink;
    if (SUCCEEDED(hr) && m_recording)
    {
        hr = CreateSink(plan, sink);
    }
    if (SUCCEEDED(hr) && plan.videoDevice != NULL)
    {
        hr = AddFilter(plan.videoDevice, L"Video Capture");
        if (SUCCEEDED(hr))
        {
            hr = ConnectVideo(plan, sink.Get());
        }
    }
    if (SUCCEEDED(hr) && m_recording && plan.waveInDevice >= 0)
    {
        hr = ConnectAudio(plan, sink.Get());
    }
    const bool soundPreview = !m_recording && plan.audioRenderer != NULL && plan.waveInDevice >= 0;
    if (SUCCEEDED(hr) && soundPreview)
    {
        hr = AddSoundPreview(plan);
    }
    if (SUCCEEDED(hr) && m_recording && plan.format == VexoraTargetAvi)
    {
        hr = ConfigureAviSink(plan, sink.Get());
    }
    if (SUCCEEDED(hr))
    {
        hr = UseOwnClock();
    }
    if (SUCCEEDED(hr) && soundPreview)
    {
        hr = UnclockSoundPreview(plan.audioRenderer);
    }
    if (FAILED(hr))
    {
        Teardown();
    }
    return hr;
}

HRESULT CCaptureGraph::Pause()
{
    return m_control ? m_control->Pause() : E_UNEXPECTED;
}

HRESULT CCaptureGraph::Run()
{
    return m_control ? m_control->Run() : E_UNEXPECTED;
}

HRESULT CCaptureGraph::Stop()
{
    return m_control ? m_control->Stop() : S_OK;
}

void CCaptureGraph::EndStreams()
{
    // One moment ends both: the sound's device stops, and the picture lasts until the same time
    // on the graph's clock.
    REFERENCE_TIME now = 0;
    const bool clocked = m_clock && SUCCEEDED(m_clock->GetTime(&now));
    const bool soundEnding = m_pAudioGate != NULL && m_pSoundSource != NULL && m_pSoundSource->EndRecording() == S_OK;
    // The AVI writer writes the frames that did not come as dropped ones (streams are numbered in
    // connection order: the picture is the first); other writers keep the frames that came.
    if (m_pVideoGate != NULL && m_pAviMux != NULL && clocked)
    {
        m_pVideoGate->EndStreamAt(now);
        m_pAviMux->SetStreamEnd(0, m_pVideoGate->RecordedLength());
    }
    else if (m_pVideoGate != NULL)
    {
        m_pVideoGate->EndStream();
    }
    if (m_pAudioGate != NULL)
    {
        if (soundEnding)
        {
            m_pSoundSource->WaitForRecordingEnd(kSoundEndWaitMs);
        }
        m_pAudioGate->EndStream();
    }
}

void CCaptureGraph::Teardown()
{
    if (m_control)
    {
        m_control->Stop();
    }
    if (m_videoWindow)
    {
        m_videoWindow->put_Visible(OAFALSE);
        m_videoWindow->put_Owner(0);
        m_videoWindow.Reset();
    }
    if (m_graph)
    {
        RemoveEveryFilter(m_graph.Get());
    }
    m_pVideoGate = NULL;
    m_pAudioGate = NULL;
    // The sound's gate looks at the picture's: it goes first.
    m_audioGateFilter.Reset();
    m_videoGateFilter.Reset();
    m_pSoundSource = NULL;
    m_soundSourceFilter.Reset();
    m_pAviMux = NULL;
    m_aviMuxFilter.Reset();
    m_events.Reset();
    m_control.Reset();
    m_graph.Reset();
    // The clock goes with its advise still kept (see UseOwnClock), then the semaphore it
    // signalled.
    m_clock.Reset();
    if (m_clockTicks != NULL)
    {
        CloseHandle(m_clockTicks);
        m_clockTicks = NULL;
    }
    m_previewWindow = NULL;
    m_recording = false;
}
