#include "CPlayControl.h"

#include <cmath>
#include <new>

#include "ComObject.h"
#include "PlayControlValues.h"
#include "PlayClock.h"
#include "VexoraValues.h"

namespace {

const DWORD kTickMs = 250;
// A completion is taken as the medium's end only this close to it: the graph may hand out a
// completion left from an earlier run.
const REFERENCE_TIME kEndTolerance = 5000000;
// A medium whose end the graph never reports ends this long after its duration.
const REFERENCE_TIME kEndGrace = 10000000;

} // namespace

CUnknown* CALLBACK CPlayControl::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CPlayControl* p = new (std::nothrow) CPlayControl(pUnk, phr, false);
    if (p == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return p;
}

CUnknown* CALLBACK CPlayControl::CreateLegacyInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CPlayControl* p = new (std::nothrow) CPlayControl(pUnk, phr, true);
    if (p == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return p;
}

CPlayControl::CPlayControl(LPUNKNOWN pUnk, HRESULT*, bool legacy)
    : CUnknown(NAME("Vexora Play Control"), pUnk), m_legacy(legacy), m_pDvd(NULL), m_pAudioRenderers(NULL),
      m_pMidiRenderers(NULL), m_state(VexoraPlayNotReady), m_basePosition(0), m_baseClock(0), m_rate(1.0),
      m_playOnce(true), m_selectionStart(0), m_selectionEnd(0), m_runStart(0), m_runEnd(0), m_graphStop(0),
      m_holdingPicture(false), m_heldPicture(0), m_videoWindow(NULL), m_stretch(false), m_lockWindowPos(false),
      m_captions(false), m_dvSize(0), m_volume(0), m_balance(0), m_mute(false), m_creationOption(VexoraPlayOpenStopped),
      m_replacerSetting(VexoraReplacerPlaying)
{
    m_graph.PlayDiscs(!legacy);
    // Disc events read while the control drains the graph's queue still reach the caller.
    m_graph.SetDiscEventSink([this](long code, LONG_PTR parameter) { m_dvdEvents.Post(code, parameter); });
}

CPlayControl::~CPlayControl()
{
    // Nothing is posted once the last reference is gone; disc event records still queued are
    // freed (the window drops their messages).
    m_target.Set(NULL, 0);
    m_dvdEvents.SetTarget(NULL, 0);
    m_watcher.Stop();
    CloseDisc();
    m_graph.Teardown();
    m_fullScreen.Hide();
    for (CRendererList* pList : {m_pAudioRenderers, m_pMidiRenderers})
    {
        if (pList != NULL)
        {
            pList->Release();
        }
    }
}

STDMETHODIMP CPlayControl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    const IID& own = m_legacy ? IID_IVexoraPlayControlLegacy : IID_IVexoraPlayControl;
    if (riid == own || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraPlayControlLegacy*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

void CPlayControl::SetState(long state)
{
    if (m_state == state)
    {
        return;
    }
    m_state = state;
    m_target.Post(kNotifyState, state);
}

void CPlayControl::CloseDisc()
{
    if (m_pDvd != NULL)
    {
        // A disc object kept by the caller answers no more once its disc is closed.
        m_pDvd->Detach();
        m_pDvd->Release();
        m_pDvd = NULL;
    }
}

HRESULT CPlayControl::OpenDisc()
{
    IBaseFilter* pNavigator = m_graph.Navigator();
    if (pNavigator == NULL)
    {
        return S_OK;
    }
    ComPtr<IDvdControl2> control;
    ComPtr<IDvdInfo2> info;
    HRESULT hr = pNavigator->QueryInterface(IID_IDvdControl2, reinterpret_cast<void**>(control.Receive()));
    if (SUCCEEDED(hr))
    {
        hr = pNavigator->QueryInterface(IID_IDvdInfo2, reinterpret_cast<void**>(info.Receive()));
    }
    if (SUCCEEDED(hr))
    {
        m_pDvd = NewComObject<CPlayDvd>(control.Get(), info.Get());
        hr = m_pDvd != NULL ? S_OK : E_OUTOFMEMORY;
    }
    return hr;
}

void CPlayControl::CloseSource()
{
    m_watcher.Stop();
    CloseDisc();
    // The picture leaves the screen window before that goes.
    m_graph.Teardown();
    m_fullScreen.Hide();
    m_basePosition = 0;
    m_holdingPicture = false;
    SetState(VexoraPlayNotReady);
}

STDMETHODIMP CPlayControl::put_Source(BSTR source)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        CloseSource();
        m_source = source != NULL ? source : L"";
        // The selected chains go on the decoded paths.
        ComPtr<IVexoraProcessorList> audio;
        ComPtr<IVexoraProcessorList> video;
        HRESULT hr = m_effects.Selected(EffectKind::Audio, audio.Receive());
        if (SUCCEEDED(hr))
        {
            hr = m_effects.Selected(EffectKind::Video, video.Receive());
        }
        PlayEffects effects;
        effects.audio = CEffectChains::AsProcessorList(audio.Get());
        effects.video = CEffectChains::AsProcessorList(video.Get());
        // The chosen sound renderer (the platform's default while none is chosen). Without a sound
        // device it cannot be made: the graph then renders what it can, the sound is reported as
        // the stream left unrendered and the picture still plays.
        ComPtr<IBaseFilter> soundRenderer;
        if (SUCCEEDED(hr) && m_pAudioRenderers != NULL &&
            FAILED(m_pAudioRenderers->CreateSelectedRenderer(soundRenderer.Receive())))
        {
            soundRenderer.Reset();
        }
        if (SUCCEEDED(hr))
        {
            hr = m_graph.Open(m_source, effects, soundRenderer.Get(), m_pMidiRenderers, m_captions);
        }
        if (SUCCEEDED(hr))
        {
            hr = OpenDisc();
        }
        if (SUCCEEDED(hr))
        {
            hr = m_watcher.Start(m_graph.Events(), static_cast<IGraphListener*>(this), kTickMs);
        }
        if (FAILED(hr))
        {
            m_watcher.Stop();
            CloseDisc();
            m_graph.Teardown();
            return hr;
        }
        // A new medium is selected whole, at its decoder's own picture size.
        m_dvSize = 0;
        m_selectionStart = 0;
        m_selectionEnd = DurationTime();
        m_runStart = 0;
        m_runEnd = m_selectionEnd;
        m_graphStop = m_selectionEnd;
        m_graph.SetRate(m_rate);
        ApplySound();
        ApplyWindow();
        SetState(VexoraPlayStopped);
        return m_creationOption == VexoraPlayOpenRunning ? StartRun() : S_OK;
    });
}

STDMETHODIMP CPlayControl::get_Source(BSTR* pSource)
{
    CTryLockGuard guard(m_lock);
    return CopyToBstr(m_source, pSource);
}

STDMETHODIMP CPlayControl::Reset()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        CloseSource();
        m_graph.ForgetStreams();
        m_source.clear();
        return S_OK;
    });
}

HRESULT CPlayControl::StopAt(REFERENCE_TIME position)
{
    m_holdingPicture = false;
    const HRESULT hr = m_graph.Stop();
    m_basePosition = position;
    m_baseClock = PlayClockNow();
    m_graph.Seek(position, m_graphStop);
    return hr;
}

bool CPlayControl::TakeRunBounds()
{
    const bool inside =
        m_selectionStart < m_selectionEnd && m_basePosition >= m_selectionStart && m_basePosition < m_selectionEnd;
    m_runStart = inside ? m_selectionStart : 0;
    m_runEnd = inside ? m_selectionEnd : DurationTime();
    const bool changed = m_runEnd != m_graphStop;
    m_graphStop = m_runEnd;
    return changed;
}

STDMETHODIMP CPlayControl::Stop()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        if (!m_graph.IsOpen())
        {
            return S_OK;
        }
        const HRESULT hr = StopAt(0);
        SetState(VexoraPlayStopped);
        PostPosition();
        return hr;
    });
}

HRESULT CPlayControl::StartRun()
{
    if (!m_graph.IsOpen())
    {
        return VFW_E_WRONG_STATE;
    }
    if (m_state == VexoraPlayRunning)
    {
        return S_OK;
    }
    // A held picture is the last run's: the graph goes back to the position reported.
    if (TakeRunBounds() || m_holdingPicture)
    {
        m_graph.Seek(m_basePosition, m_graphStop);
    }
    m_holdingPicture = false;
    m_graph.DrainEvents();
    const HRESULT hr = m_graph.Run();
    if (FAILED(hr))
    {
        StopAt(0);
        SetState(VexoraPlayStopped);
        return hr;
    }
    m_baseClock = PlayClockNow();
    SetState(VexoraPlayRunning);
    return S_OK;
}

STDMETHODIMP CPlayControl::Run()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        return StartRun();
    });
}

STDMETHODIMP CPlayControl::Pause()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        if (!m_graph.IsOpen())
        {
            return VFW_E_WRONG_STATE;
        }
        if (m_holdingPicture)
        {
            m_graph.Seek(m_basePosition, m_graphStop);
            m_holdingPicture = false;
        }
        HoldPosition();
        const HRESULT hr = m_graph.Pause();
        if (FAILED(hr))
        {
            StopAt(0);
            SetState(VexoraPlayStopped);
            return hr;
        }
        SetState(VexoraPlayPaused);
        return S_OK;
    });
}

STDMETHODIMP CPlayControl::get_State(long* pState)
{
    CheckPointer(pState, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pState = m_state;
    return S_OK;
}

STDMETHODIMP CPlayControl::put_CreationOption(long option)
{
    if (option != VexoraPlayOpenStopped && option != VexoraPlayOpenRunning)
    {
        return E_INVALIDARG;
    }
    CTryLockGuard guard(m_lock);
    m_creationOption = option;
    return S_OK;
}

STDMETHODIMP CPlayControl::put_ReplacerSetting(long setting)
{
    if (setting != VexoraReplacerNarrating && setting != VexoraReplacerPlaying)
    {
        return E_INVALIDARG;
    }
    CTryLockGuard guard(m_lock);
    m_replacerSetting = setting;
    return S_OK;
}

STDMETHODIMP CPlayControl::SetNotificationTarget(long window, long message)
{
    const HWND target = static_cast<HWND>(LongToHandle(window));
    m_target.Set(target, static_cast<UINT>(message));
    m_dvdEvents.SetTarget(message != 0 ? target : NULL, static_cast<UINT>(message));
    return S_OK;
}

HRESULT CPlayControl::PostDvdEvent(long code, LONG_PTR parameter)
{
    return m_dvdEvents.Post(code, parameter);
}

void CPlayControl::OnGraphEvent(long code, LONG_PTR param1, LONG_PTR)
{
    if (CPlayGraph::IsDiscEvent(code))
    {
        m_dvdEvents.Post(code, param1);
    }
}

void CPlayControl::HoldPosition()
{
    m_basePosition = CurrentPosition();
    m_baseClock = PlayClockNow();
}

REFERENCE_TIME CPlayControl::DurationTime() const
{
    return m_graph.Duration();
}

REFERENCE_TIME CPlayControl::CurrentPosition() const
{
    REFERENCE_TIME position = m_basePosition;
    if (m_state == VexoraPlayRunning)
    {
        const double elapsed = PlayClockSecondsSince(m_baseClock);
        position += static_cast<REFERENCE_TIME>(elapsed * m_rate * 10000000.0);
    }
    // A run reports no position past its end.
    const REFERENCE_TIME end = m_state == VexoraPlayRunning ? m_runEnd : DurationTime();
    return position < 0 ? 0 : (position > end ? end : position);
}

long CPlayControl::RelativeOf(REFERENCE_TIME position) const
{
    const REFERENCE_TIME duration = DurationTime();
    if (duration <= 0)
    {
        return 0;
    }
    // Rounded, as TimeOfRelative rounds: a relative position put is the one read back and reported,
    // whatever the medium's length.
    return static_cast<long>(
        std::llround(static_cast<double>(position) * VexoraRelativeEnd / static_cast<double>(duration)));
}

REFERENCE_TIME CPlayControl::TimeOfRelative(long relative) const
{
    const REFERENCE_TIME duration = DurationTime();
    const REFERENCE_TIME range = VexoraRelativeEnd;
    const REFERENCE_TIME clamped = relative < 0 ? 0 : (relative > range ? range : relative);
    // In whole steps and a rounded remainder: exact for any length, with no product past 64 bits.
    return duration / range * clamped + (duration % range * clamped + range / 2) / range;
}

void CPlayControl::PostPosition()
{
    m_target.Post(kNotifyPosition, RelativeOf(CurrentPosition()));
}

void CPlayControl::FinishRun()
{
    m_target.Post(kNotifyPosition, RelativeOf(m_runEnd));
    if (m_replacerSetting == VexoraReplacerNarrating)
    {
        m_graph.Pause();
        m_basePosition = m_runEnd;
        m_baseClock = PlayClockNow();
        SetState(VexoraPlayPaused);
        return;
    }
    if (m_playOnce)
    {
        HoldLastPicture();
        return;
    }
    StopAt(m_runStart);
    if (SUCCEEDED(m_graph.Run()))
    {
        m_baseClock = PlayClockNow();
        return;
    }
    SetState(VexoraPlayStopped);
}

void CPlayControl::HoldLastPicture()
{
    // A disc's navigator and a source without picture have nothing to hold.
    const REFERENCE_TIME frame = m_graph.FrameTime();
    if (m_pDvd != NULL || (m_graph.RenderedMask() & VexoraPlayVideoStream) == 0 || FAILED(m_graph.Pause()))
    {
        StopAt(m_runStart);
        SetState(VexoraPlayStopped);
        return;
    }
    m_basePosition = m_runStart;
    m_baseClock = PlayClockNow();
    m_holdingPicture = true;
    m_heldPicture = frame > 0 && m_runEnd - frame > m_runStart ? m_runEnd - frame : m_runStart;
    // The renderer paints again only a picture delivered while paused: the last one is delivered
    // anew, and its window painted again while it may be on its way (a run that ended by the
    // clock, its streams behind, was left black).
    m_graph.ShowStill(m_heldPicture, m_graphStop);
    SetState(VexoraPlayStopped);
}

void CPlayControl::OnProgressTick(HANDLE quit)
{
    if (!m_lock.LockUnless(quit))
    {
        return;
    }
    // A still picture delivered again (a layout change, full screen left, a run's end, a paused
    // seek) has its window painted again while it may be on its way, asked from here: the caller's
    // thread never waits.
    m_graph.RepaintHeldPicture();
    if (m_state == VexoraPlayRunning)
    {
        PostPosition();
        const double elapsed = PlayClockSecondsSince(m_baseClock);
        const REFERENCE_TIME unclamped = m_basePosition + static_cast<REFERENCE_TIME>(elapsed * m_rate * 10000000.0);
        // A disc has no length of its own: only the navigator's completion ends it.
        if (m_pDvd == NULL && unclamped >= m_runEnd + kEndGrace)
        {
            FinishRun();
        }
    }
    m_lock.Unlock();
}

bool CPlayControl::OnGraphEnded(HRESULT result, HANDLE quit)
{
    // The picture plays in the caller's window, which the user does not close through the
    // renderer; the watcher keeps following the graph, as a medium played again is.
    if (result == E_ABORT || !m_lock.LockUnless(quit))
    {
        return true;
    }
    if (FAILED(result) && m_state != 0)
    {
        StopAt(0);
        SetState(VexoraPlayStopped);
        m_target.Post(kNotifyError, static_cast<LPARAM>(result));
    }
    else if (SUCCEEDED(result) && m_state == VexoraPlayRunning && CurrentPosition() + kEndTolerance >= m_runEnd)
    {
        FinishRun();
    }
    m_lock.Unlock();
    return true;
}
