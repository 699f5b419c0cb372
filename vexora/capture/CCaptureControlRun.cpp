// The capture control's preview and capture runs: preparing, starting, pausing, resuming,
// stopping, and the end of a run that the graph reports.
#include "CCaptureControl.h"

#include <cmath>

#include "CaptureModes.h"
#include "DeviceCatalog.h"
#include "FilePreallocation.h"
#include "VexoraValues.h"
#include "WaveInDevices.h"

namespace {

// How often progress is reported while capturing.
const DWORD kProgressIntervalMs = 500;

// Converts to the 100-nanosecond units of DirectShow: 0.04 seconds becomes 400000. Rounding to the
// nearest unit keeps a product that lands just below a whole number from losing one.
REFERENCE_TIME SecondsToReferenceTime(double seconds)
{
    return static_cast<REFERENCE_TIME>(std::llround(seconds * 10000000.0));
}

// Opens the waveIn device for a moment: a device that another program holds refuses.
HRESULT ProbeWaveInDevice(int device)
{
    // A plain format used only for the test; recording takes its format from AudioDeviceFormat.
    // The derived fields must agree with the others: 1 channel of 16 bits gives 2 bytes per block,
    // and 22050 blocks a second give 44100 bytes.
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    HWAVEIN wave = NULL;
    const MMRESULT result = waveInOpen(&wave, static_cast<UINT>(device), &format, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR)
    {
        return WaveInResult(result);
    }
    // Closed at once so that the capture graph can open the device later. Nothing reserves it in
    // between, so a successful probe does not guarantee the start.
    waveInClose(wave);
    return S_OK;
}

// The renderer of the audio renderer entry with that name; the system's default sound
// renderer for an empty name.
HRESULT CreateAudioRenderer(const std::wstring& name, ComPtr<IBaseFilter>& renderer)
{
    if (name.empty())
    {
        return CoCreateInstance(CLSID_DSoundRender, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(renderer.Receive()));
    }
    // The devices are enumerated anew on each call and the first entry with the name wins, so a
    // renderer removed since its selection ends in the error below.
    for (const DeviceRecord& record : EnumerateDevices(DeviceKind::AudioRenderer))
    {
        if (record.name == name)
        {
            return BindDeviceFilter(record, renderer.Receive());
        }
    }
    return VFW_E_NO_AUDIO_HARDWARE;
}

} // namespace

// The exchange is atomic because the state is read without the lock. Callers pass false for notify
// when further changes may follow and they post the final state themselves.
void CCaptureControl::SetState(long state, bool notify)
{
    InterlockedExchange(&m_state, state);
    if (notify)
    {
        m_target.Post(kNotifyState, state);
    }
}

// Works the resting state out from the graph and the selection, so a graph that is going away has
// to be torn down before this is called. A recording graph does not count as a preview.
long CCaptureControl::IdleState() const
{
    if (m_graph.IsBuilt() && !m_graph.IsRecording())
    {
        return VexoraCapturePreviewing;
    }
    return m_videoDevice || !m_audioDeviceName.empty() ? VexoraCaptureStopped : VexoraCaptureNotReady;
}

// CanCapture and BeginCapture both ask this, so what is allowed and what is built follow the same
// rule. A WAV target rules video out even with a device selected.
bool CCaptureControl::RecordsVideo(long mode) const
{
    return ModeTakesVideo(mode) && m_videoDevice && m_targetFormat != VexoraTargetWav;
}

// A stored device name is enough here; whether the device is still present shows only when it is
// looked up for the probe or the plan.
bool CCaptureControl::RecordsAudio(long mode) const
{
    return !ModeExcludesAudio(mode) && !m_audioDeviceName.empty();
}

// Decides in two stages: first whether the devices the mode demands are selected, then whether the
// target format can hold what would be recorded. An unknown mode or format gives false, not an
// error.
bool CCaptureControl::CanCapture(long mode) const
{
    if (!IsKnownMode(mode))
    {
        return false;
    }
    const bool hasVideo = static_cast<bool>(m_videoDevice);
    const bool hasAudio = !m_audioDeviceName.empty();
    if (ModeRequiresAudio(mode) && !hasAudio)
    {
        return false;
    }
    // Each mode except these two needs a video device.
    const bool videoMode = mode != VexoraStartContinuous && mode != VexoraStartAudioOnly;
    if (videoMode && !hasVideo)
    {
        return false;
    }
    switch (m_targetFormat)
    {
    case VexoraTargetAvi:
        // An AVI file needs video. Continuous mode with only a sound device gets past the device
        // tests above and is turned down here.
        return RecordsVideo(mode);
    case VexoraTargetWav:
        // Sound only: a mode that takes the selected video device cannot be written.
        return RecordsAudio(mode) && !(ModeTakesVideo(mode) && hasVideo);
    case VexoraTargetAsf:
        // Video, video with sound, or sound only.
        return RecordsVideo(mode) || RecordsAudio(mode);
    default:
        return false;
    }
}

STDMETHODIMP CCaptureControl::CanCaptureInMode(long mode, VARIANT_BOOL* pCan)
{
    CheckPointer(pCan, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pCan = CanCapture(mode) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Builds and runs a preview from the current selection. S_OK does not mean that a preview is
// running: it is also returned when the preview is off or there is nothing to show. Call it with
// the lock held and the previous graph torn down.
HRESULT CCaptureControl::StartPreviewGraph()
{
    if (!m_previewOn)
    {
        return S_OK;
    }
    CaptureGraphPlan plan;
    // The window belongs to the caller and may have been destroyed since it was set. The picture
    // is then left out, while the sound can still be previewed.
    if (m_videoDevice && (m_previewStreamsMask & VexoraPreviewWithoutVideo) == 0 && m_previewWindow != NULL &&
        IsWindow(m_previewWindow))
    {
        plan.videoDevice = m_videoDevice.Get();
        plan.previewWindow = m_previewWindow;
        plan.previewSizeMode = m_previewSizeMode;
    }
    // The sound is heard from the chosen tap; a device that has gone plays nothing.
    ComPtr<IBaseFilter> renderer;
    if (!m_audioDeviceName.empty() && (m_previewStreamsMask & VexoraPreviewWithoutSound) == 0)
    {
        plan.waveInDevice = WaveInDeviceOfName(m_audioDeviceName);
        plan.audioPreviewTap = m_audioPreviewTap;
        // The plan gets only what the tap needs: nothing extra for the input tap, the recording
        // format for the others, and the compressor as well for the output tap.
        if (m_audioPreviewTap != kTapInput)
        {
            plan.audioFormat = AudioDeviceFormat();
        }
        if (m_audioPreviewTap == kTapOutput)
        {
            plan.acmFormatTag = m_acmFormatTag;
            plan.audioCompressor = m_audioCompressor.Get();
        }
        if (plan.waveInDevice >= 0)
        {
            const HRESULT hr = CreateAudioRenderer(m_audioRendererName, renderer);
            if (FAILED(hr))
            {
                // Nothing has been built at this point, so there is no graph to tear down.
                return hr;
            }
            // The plan holds plain pointers. renderer is declared outside this block so that its
            // reference lasts until Build has been called.
            plan.audioRenderer = renderer.Get();
        }
    }
    // The sound counts only when it has a renderer; a waveIn device number alone gives nothing to
    // hear.
    if (plan.videoDevice == NULL && plan.audioRenderer == NULL)
    {
        return S_OK;
    }
    HRESULT hr = m_graph.Build(plan);
    if (SUCCEEDED(hr))
    {
        hr = m_graph.Run();
    }
    if (FAILED(hr))
    {
        // A graph that was built but would not run is removed, so that IdleState does not take it
        // for a preview.
        m_graph.Teardown();
    }
    SetState(IdleState(), false);
    return hr;
}

// Does nothing to a recording graph, so a caller cannot end a capture through it.
void CCaptureControl::StopPreviewGraph()
{
    if (m_graph.IsBuilt() && !m_graph.IsRecording())
    {
        m_graph.Teardown();
        SetState(IdleState(), false);
    }
}

void CCaptureControl::NotifyStateChange(long before)
{
    if (m_state != before)
    {
        m_target.Post(kNotifyState, m_state);
    }
}

// The order matters. The teardown lets go of the old graph before the preview is built from the
// same devices, and the state is set first because StartPreviewGraph may return without setting
// it. One message is posted at the end, with the final state.
void CCaptureControl::ReturnToIdle()
{
    m_graph.Teardown();
    SetState(IdleState(), false);
    StartPreviewGraph();
    m_target.Post(kNotifyState, m_state);
}

// Checks everything that can be refused by a direct result before the capture starts. A running
// preview is left alone until BeginCapture, and a second call while preparing simply replaces the
// mode.
STDMETHODIMP CCaptureControl::Prepare(long mode)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        if (m_state == VexoraCaptureCapturing || m_state == VexoraCapturePaused)
        {
            return VFW_E_WRONG_STATE;
        }
        if (!CanCapture(mode))
        {
            return E_INVALIDARG;
        }
        if (m_targetFile.empty())
        {
            return E_UNEXPECTED;
        }
        if (RecordsAudio(mode))
        {
            const HRESULT hr = ProbeWaveInDevice(WaveInDeviceOfName(m_audioDeviceName));
            if (FAILED(hr))
            {
                return hr;
            }
        }
        // Kept for Resume, which can start the prepared capture without being given a mode.
        m_mode = mode;
        SetState(VexoraCapturePreparing, true);
        return S_OK;
    });
}

STDMETHODIMP CCaptureControl::Start(long mode)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        if (m_state != VexoraCapturePreparing)
        {
            return VFW_E_WRONG_STATE;
        }
        // The mode may differ from the one given to Prepare, so it is checked again.
        if (!CanCapture(mode))
        {
            return E_INVALIDARG;
        }
        return BeginCapture(mode);
    });
}

// Starts a recording in the order build, pause, watch, run. The caller holds the lock and has
// checked the mode. Once the graph is being started the result is S_OK even on failure, and the
// window learns of it through FailCapture's messages.
HRESULT CCaptureControl::BeginCapture(long mode)
{
    // A run that ended by itself was finished on the watcher's own thread, which cannot stop
    // itself, so its watcher may still be there. It is stopped before the graph it watches is torn
    // down.
    m_watcher.Stop();
    m_graph.Teardown();
    m_mode = mode;
    // Cleared before anything can fail, so a failed start does not report the figures of the
    // previous run.
    m_capturedFrames = 0;
    m_droppedFrames = 0;
    m_duration = 0.0;
    m_captureResult = 0;

    CaptureGraphPlan plan;
    if (RecordsVideo(mode))
    {
        plan.videoDevice = m_videoDevice.Get();
        plan.videoCompressor = m_videoCompressor.Get();
        // The picture can stay visible during a capture under the same conditions as in
        // StartPreviewGraph. No audio renderer is put into this plan, so the sound is not
        // previewed while recording.
        if (m_previewOn && (m_previewStreamsMask & VexoraPreviewWithoutVideo) == 0 && m_previewWindow != NULL &&
            IsWindow(m_previewWindow))
        {
            plan.previewWindow = m_previewWindow;
            plan.previewSizeMode = m_previewSizeMode;
        }
    }
    if (RecordsAudio(mode))
    {
        plan.waveInDevice = WaveInDeviceOfName(m_audioDeviceName);
        plan.audioFormat = AudioDeviceFormat();
        plan.acmFormatTag = m_acmFormatTag;
        plan.audioCompressor = m_audioCompressor.Get();
    }
    plan.path = m_targetFile;
    plan.format = m_targetFormat;
    plan.masterStream = m_masterStream;
    plan.interleave = m_interleave;
    plan.policy = GatePolicyOfMode(mode);
    plan.frameDelay = SecondsToReferenceTime(m_frameDelay);

    // Failures from here on come while the graph starts: they are reported like a failure
    // during the capture, by the error notification, and the control is stopped again.
    if (RecordsAudio(mode) && plan.waveInDevice < 0)
    {
        // RecordsAudio looks only at the stored name, so a device removed after Prepare is noticed
        // here.
        FailCapture(VFW_E_NO_CAPTURE_HARDWARE);
        return S_OK;
    }
    HRESULT hr = m_graph.Build(plan);
    if (FAILED(hr))
    {
        FailCapture(hr);
        return S_OK;
    }
    // Pausing opens the file and the devices.
    hr = m_graph.Pause();
    if (FAILED(hr))
    {
        FailCapture(hr);
        return S_OK;
    }
    // The watcher starts before the graph runs, so the events of the run are watched from its
    // beginning, and a run that could not be watched is not started.
    hr = m_watcher.Start(m_graph.Events(), static_cast<IGraphListener*>(this), kProgressIntervalMs);
    if (SUCCEEDED(hr))
    {
        hr = m_graph.Run();
    }
    if (FAILED(hr))
    {
        FailCapture(hr);
        return S_OK;
    }
    // The lock is still held here, so an end reported right after Run waits in OnGraphEnded and
    // then finds the capturing state already set.
    SetState(VexoraCaptureCapturing, true);
    return S_OK;
}

void CCaptureControl::FailCapture(HRESULT hr)
{
    // Stop waits for the watcher's thread. When the failure is handled on that very thread, the
    // wait would never end.
    if (!m_watcher.IsWatcherThread())
    {
        m_watcher.Stop();
    }
    // A file that was begun stays: the writer closed it with everything written before the
    // failure.
    m_graph.Teardown();
    m_captureResult = 0;
    ReturnToIdle();
    // Posted after the state message from ReturnToIdle, so the window hears of the error when the
    // control is idle again. The HRESULT travels in the message parameter.
    m_target.Post(kNotifyError, static_cast<LPARAM>(hr));
}

// Copies the figures out of the gates, which belong to the graph, so it has to run before the
// teardown. Afterwards the members keep the last values for the getters.
void CCaptureControl::CollectCounters()
{
    CFrameGate* pVideo = m_graph.VideoGate();
    CFrameGate* pAudio = m_graph.AudioGate();
    // The video gate gives the duration when there is one, otherwise the audio gate. A recording
    // of sound alone has a duration, but its frame counts stay 0.
    CFrameGate* pTimed = pVideo != NULL ? pVideo : pAudio;
    if (pVideo != NULL)
    {
        m_capturedFrames = pVideo->CapturedCount();
        m_droppedFrames = pVideo->DroppedCount();
    }
    if (pTimed != NULL)
    {
        // The length is in 100-nanosecond units: 25000000 becomes 2.5 seconds.
        m_duration = static_cast<double>(pTimed->RecordedLength()) / 10000000.0;
    }
}

// Shared by Stop and by an end that the graph reports. The streams are ended before the graph
// stops, and the counters are read after it stopped but before ReturnToIdle tears it down.
void CCaptureControl::FinishCapture(HRESULT hrEnd)
{
    m_graph.EndStreams();
    HRESULT hr = m_graph.Stop();
    CollectCounters();
    // The error that ended the run takes precedence over the result of stopping, which may only be
    // a consequence of it.
    if (FAILED(hrEnd))
    {
        hr = hrEnd;
    }
    if (FAILED(hr))
    {
        FailCapture(hr);
        return;
    }
    m_captureResult = 1;
    ReturnToIdle();
    m_target.Post(kNotifyCompleted, 1);
}

STDMETHODIMP CCaptureControl::Stop()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        // No recording graph exists yet, so only the state goes back, to previewing if the preview
        // is still running.
        if (m_state == VexoraCapturePreparing)
        {
            SetState(IdleState(), true);
            return S_OK;
        }
        if (m_state != VexoraCaptureCapturing && m_state != VexoraCapturePaused)
        {
            return S_OK;
        }
        // With the watcher gone, the end of this run cannot also be reported through OnGraphEnded
        // while it is being finished here.
        m_watcher.Stop();
        FinishCapture(S_OK);
        return S_OK;
    });
}

bool CCaptureControl::OnGraphEnded(HRESULT hr, HANDLE quit)
{
    try
    {
        // The owner may hold the lock while it stops this run and waits for the watcher.
        if (!m_lock.LockUnless(quit))
        {
            return false;
        }
        // The state is checked under the lock because another thread may have finished the capture
        // while this one waited.
        if (m_state == VexoraCaptureCapturing || m_state == VexoraCapturePaused)
        {
            FinishCapture(hr);
        }
        m_lock.Unlock();
    }
    catch (...)
    {
    }
    // A capture ends once: the next run starts a new watcher.
    return false;
}

void CCaptureControl::OnProgressTick(HANDLE)
{
    // Exchanging 0 for 0 never changes the value, so this is an atomic read. Taking the lock here
    // could block against a Stop that waits for the watcher. While the capture is paused no
    // progress is posted.
    if (InterlockedCompareExchange(&m_state, 0, 0) == VexoraCaptureCapturing)
    {
        m_target.Post(kNotifyProgress, 0);
    }
}

STDMETHODIMP CCaptureControl::Pause()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        if (m_state != VexoraCaptureCapturing)
        {
            return VFW_E_WRONG_STATE;
        }
        const HRESULT hr = m_graph.Pause();
        // When the graph refuses to pause, the state stays capturing and no message is posted.
        if (FAILED(hr))
        {
            return hr;
        }
        SetState(VexoraCapturePaused, true);
        return S_OK;
    });
}

// Does two jobs: it starts a prepared capture with the mode given to Prepare, or continues a
// paused one. In the first case a failing start is reported by message with S_OK returned; in the
// second the error is returned directly.
STDMETHODIMP CCaptureControl::Resume()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        if (m_state == VexoraCapturePreparing)
        {
            return BeginCapture(m_mode);
        }
        if (m_state != VexoraCapturePaused)
        {
            return VFW_E_WRONG_STATE;
        }
        // The gates are told before the graph runs again, so they are ready for the first sample.
        // Either may be null, depending on what is recorded.
        for (CFrameGate* pGate : {m_graph.VideoGate(), m_graph.AudioGate()})
        {
            if (pGate != NULL)
            {
                pGate->Resume();
            }
        }
        const HRESULT hr = m_graph.Run();
        if (FAILED(hr))
        {
            return hr;
        }
        SetState(VexoraCaptureCapturing, true);
        return S_OK;
    });
}

STDMETHODIMP CCaptureControl::CaptureOneFrame()
{
    CTryLockGuard guard(m_lock);
    CFrameGate* pGate = m_graph.VideoGate();
    // The policy is derived from the mode of the current run, so a single frame can be requested
    // only in a manual mode and not while paused.
    if (m_state != VexoraCaptureCapturing || pGate == NULL || GatePolicyOfMode(m_mode) != GatePolicy::Manual)
    {
        return VFW_E_WRONG_STATE;
    }
    pGate->RequestFrame();
    return S_OK;
}

// Only cancels a preparation; a running or paused capture is left as it is.
STDMETHODIMP CCaptureControl::AfterStop()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        if (m_state == VexoraCapturePreparing)
        {
            SetState(IdleState(), true);
        }
        return S_OK;
    });
}

// While a capture runs or is paused the gates are read afresh. Otherwise the graph has no
// recording to ask, and the value saved when the last run finished is returned. The other two
// counter getters work the same way.
STDMETHODIMP CCaptureControl::get_DroppedFrames(long* pCount)
{
    CheckPointer(pCount, E_POINTER);
    CTryLockGuard guard(m_lock);
    if (m_state == VexoraCaptureCapturing || m_state == VexoraCapturePaused)
    {
        CollectCounters();
    }
    *pCount = m_droppedFrames;
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_CapturedFrames(long* pCount)
{
    CheckPointer(pCount, E_POINTER);
    CTryLockGuard guard(m_lock);
    if (m_state == VexoraCaptureCapturing || m_state == VexoraCapturePaused)
    {
        CollectCounters();
    }
    *pCount = m_capturedFrames;
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_Duration(double* pSeconds)
{
    CheckPointer(pSeconds, E_POINTER);
    CTryLockGuard guard(m_lock);
    if (m_state == VexoraCaptureCapturing || m_state == VexoraCapturePaused)
    {
        CollectCounters();
    }
    *pSeconds = m_duration;
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_RecordedTime(double* pSeconds)
{
    return get_Duration(pSeconds);
}

// The value is 1 only after a run that finished without error. It is 0 from the start of a capture
// and after a failure, so a 0 has to be read together with the state.
STDMETHODIMP CCaptureControl::get_CaptureResult(long* pResult)
{
    CheckPointer(pResult, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pResult = m_captureResult;
    return S_OK;
}

STDMETHODIMP CCaptureControl::PreallocateFile(long megabytes)
{
    if (megabytes <= 0)
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        // During a capture the graph has the target file open, so its size is not changed then.
        if (m_state == VexoraCaptureCapturing || m_state == VexoraCapturePaused)
        {
            return VFW_E_WRONG_STATE;
        }
        if (m_targetFile.empty())
        {
            return E_UNEXPECTED;
        }
        // The leading :: picks the free function; without it the name would resolve to this
        // method. The size was found to be positive above, so the conversion to DWORD loses
        // nothing.
        return ::PreallocateFile(m_targetFile.c_str(), static_cast<DWORD>(megabytes));
    });
}
