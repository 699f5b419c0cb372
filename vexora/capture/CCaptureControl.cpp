// The capture control's life, interfaces and stored settings.
#include "CCaptureControl.h"

#include "CaptureModes.h"
#include "ComObject.h"
#include "PreviewLayout.h"

namespace {

// In seconds, the unit put_FrameDelay takes.
const double kDefaultFrameDelay = 2.0;

// Any nonzero value counts as true, so a caller passing 1 is understood as well as one passing
// VARIANT_TRUE, which is -1.
bool IsFlag(VARIANT_BOOL value)
{
    return value != VARIANT_FALSE;
}

} // namespace

// The constructor cannot return a failure, so it reports one through *phr, and the half-built
// control is deleted here. It writes *phr only on failure, so the value passed in must be a
// success code.
CUnknown* CALLBACK CCaptureControl::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    if (pUnk != NULL)
    {
        *phr = CLASS_E_NOAGGREGATION;
        return NULL;
    }
    CCaptureControl* pControl = new (std::nothrow) CCaptureControl(pUnk, phr);
    if (pControl == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    else if (FAILED(*phr))
    {
        delete pControl;
        pControl = NULL;
    }
    return pControl;
}

// m_lists starts out all null and m_pFtm null, so the destructor can clean up after a constructor
// that stopped at any step.
CCaptureControl::CCaptureControl(LPUNKNOWN pUnk, HRESULT* phr)
    : CUnknown(TEXT("Vexora capture control"), pUnk), m_pFtm(NULL), m_state(VexoraCaptureNotReady), m_lists(),
      m_acmFormatTag(0), m_targetFormat(VexoraTargetAvi), m_masterStream(-1), m_interleave(VexoraDefaultInterleave),
      m_frameDelay(kDefaultFrameDelay), m_creationOption(VexoraCreateDefault), m_persistedFlagA(VARIANT_FALSE),
      m_persistedFlagB(VARIANT_FALSE), m_persistedRealA(0.0), m_persistedTime(0.0), m_propertyPageShown(VARIANT_FALSE),
      m_pageSettingsFlag(VARIANT_FALSE), m_previewOn(false), m_previewWindow(NULL),
      m_previewStreamsMask(VexoraPreviewAllStreams), m_previewSizeMode(0), m_audioPreviewTap(0),
      m_mode(VexoraStartContinuous), m_capturedFrames(0), m_droppedFrames(0), m_duration(0.0), m_captureResult(0)
{
    static const DeviceKind kinds[] = {DeviceKind::AudioDevice, DeviceKind::VideoDevice, DeviceKind::AudioCompressor,
                                       DeviceKind::VideoCompressor, DeviceKind::AudioRenderer};
    // A list's place in m_lists is the place of its kind in the array above, so the two must keep
    // the same order and length.
    for (int i = 0; i < 5; ++i)
    {
        m_lists[i] = NewComObject<CDeviceList>(kinds[i], static_cast<IDeviceSelector*>(this));
        if (m_lists[i] == NULL)
        {
            *phr = E_OUTOFMEMORY;
            return;
        }
    }
    // The marshaler is aggregated on the control's own unknown, so the IMarshal it hands out
    // counts its references on the control. m_pFtm is the marshaler's inner unknown and holds no
    // reference to the control, so no cycle keeps both alive.
    const HRESULT hr = CoCreateFreeThreadedMarshaler(GetOwner(), &m_pFtm);
    if (FAILED(hr))
    {
        *phr = hr;
    }
}

CCaptureControl::~CCaptureControl()
{
    {
        // The inner braces end the guard before the lists and the marshaler are released.
        CTryLockGuard guard(m_lock);
        m_watcher.Stop();
        m_graph.Teardown();
    }
    for (CDeviceList* pList : m_lists)
    {
        if (pList != NULL)
        {
            // Other holders may keep a list alive after this release, and it was given a pointer
            // to this control when created, so it is detached first.
            pList->Detach();
            pList->NonDelegatingRelease();
        }
    }
    if (m_pFtm != NULL)
    {
        m_pFtm->Release();
    }
}

STDMETHODIMP CCaptureControl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVexoraCapture || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraCapture*>(this), ppv);
    }
    // Without a marshaler, IMarshal falls through to the base class like any interface not named
    // here.
    if (riid == IID_IMarshal && m_pFtm != NULL)
    {
        return m_pFtm->QueryInterface(riid, ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// Reads the state without m_lock. Exchanging 0 for 0 changes nothing and returns the current value
// atomically, so the state can be asked for while another call holds the lock.
STDMETHODIMP CCaptureControl::get_State(long* pState)
{
    CheckPointer(pState, E_POINTER);
    *pState = InterlockedCompareExchange(&m_state, 0, 0);
    return S_OK;
}

STDMETHODIMP CCaptureControl::SetNotificationTarget(long window, long message)
{
    // The handle arrives as a 32-bit long and is widened with its sign, which is how Windows
    // extends a 32-bit window handle to 64 bits.
    m_target.Set(reinterpret_cast<HWND>(static_cast<LONG_PTR>(window)), static_cast<UINT>(message));
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_TargetFile(BSTR* pPath)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        return CopyToBstr(m_targetFile, pPath);
    });
}

STDMETHODIMP CCaptureControl::put_TargetFile(BSTR path)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        // The path stays fixed while a capture runs or is paused; put_TargetFormat keeps the same
        // rule.
        if (m_state == VexoraCaptureCapturing || m_state == VexoraCapturePaused)
        {
            return VFW_E_WRONG_STATE;
        }
        // A null BSTR is an empty string by COM convention and clears the path. Taking the length
        // from SysStringLen copies the whole string, even past an embedded null character.
        m_targetFile = path != NULL ? std::wstring(path, SysStringLen(path)) : std::wstring();
        return S_OK;
    });
}

STDMETHODIMP CCaptureControl::get_TargetFormat(long* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pFormat = m_targetFormat;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_TargetFormat(long format)
{
    // Checked before the state, so an unknown format gives E_INVALIDARG even during a capture.
    if (format != VexoraTargetAvi && format != VexoraTargetWav && format != VexoraTargetAsf)
    {
        return E_INVALIDARG;
    }
    CTryLockGuard guard(m_lock);
    if (m_state == VexoraCaptureCapturing || m_state == VexoraCapturePaused)
    {
        return VFW_E_WRONG_STATE;
    }
    m_targetFormat = format;
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_MasterStream(long* pStream)
{
    CheckPointer(pStream, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pStream = m_masterStream;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_MasterStream(long stream)
{
    // These are the numbers the format page uses: -1 for none, 0 for video and 1 for audio.
    if (stream < -1 || stream > 1)
    {
        return E_INVALIDARG;
    }
    CTryLockGuard guard(m_lock);
    m_masterStream = stream;
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_Interleave(long* pMode)
{
    CheckPointer(pMode, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pMode = m_interleave;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_Interleave(long mode)
{
    CTryLockGuard guard(m_lock);
    // Stored as given, so a mode other than the two the format page writes comes back unchanged
    // from get_Interleave.
    m_interleave = mode;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_FrameDelay(double seconds)
{
    // Written as a negated comparison so that NaN is refused along with negative numbers: every
    // comparison with NaN is false, and seconds < 0.0 would let it through. Zero is accepted.
    if (!(seconds >= 0.0))
    {
        return E_INVALIDARG;
    }
    CTryLockGuard guard(m_lock);
    m_frameDelay = seconds;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_CreationOption(long option)
{
    CTryLockGuard guard(m_lock);
    m_creationOption = option;
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_PersistedFlagB(VARIANT_BOOL* pValue)
{
    CheckPointer(pValue, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pValue = m_persistedFlagB;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_PersistedFlagB(VARIANT_BOOL value)
{
    CTryLockGuard guard(m_lock);
    // Brought to one of the two standard values, so that 1 put in comes back as VARIANT_TRUE.
    // put_PersistedFlagA and put_PropertyPageShown do the same.
    m_persistedFlagB = IsFlag(value) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_PersistedTime(double* pSeconds)
{
    CheckPointer(pSeconds, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pSeconds = m_persistedTime;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_PersistedTime(double seconds)
{
    CTryLockGuard guard(m_lock);
    m_persistedTime = seconds;
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_PersistedFlagA(VARIANT_BOOL* pValue)
{
    CheckPointer(pValue, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pValue = m_persistedFlagA;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_PersistedFlagA(VARIANT_BOOL value)
{
    CTryLockGuard guard(m_lock);
    m_persistedFlagA = IsFlag(value) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_PersistedRealA(double* pValue)
{
    CheckPointer(pValue, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pValue = m_persistedRealA;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_PersistedRealA(double value)
{
    CTryLockGuard guard(m_lock);
    m_persistedRealA = value;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_PropertyPageShown(VARIANT_BOOL shown)
{
    CTryLockGuard guard(m_lock);
    m_propertyPageShown = IsFlag(shown) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_PageSettingsFlag(VARIANT_BOOL value)
{
    CTryLockGuard guard(m_lock);
    m_pageSettingsFlag = value;
    return S_OK;
}

// Gives the stored switch, not whether a preview is running: it can be turned on during a capture,
// which leaves the graph as it is.
STDMETHODIMP CCaptureControl::get_PreviewOn(VARIANT_BOOL* pOn)
{
    CheckPointer(pOn, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pOn = m_previewOn ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_PreviewOn(VARIANT_BOOL on)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        m_previewOn = IsFlag(on);
        // A running capture keeps its graph; the change shows when it has ended.
        if (m_state == VexoraCaptureCapturing || m_state == VexoraCapturePaused || m_state == VexoraCapturePreparing)
        {
            return S_OK;
        }
        // Taken before the graph is touched, because NotifyStateChange needs the earlier state and
        // m_state may have moved on by then.
        const long before = m_state;
        HRESULT hr = S_OK;
        if (m_previewOn)
        {
            // A failure does not return at once: the state change is still notified below, and
            // this method leaves the switch on, so a later RestartPreview can try again.
            hr = StartPreviewGraph();
        }
        else
        {
            StopPreviewGraph();
        }
        NotifyStateChange(before);
        return hr;
    });
}

// Applies a changed preview setting by stopping the graph and building it again. The callers hold
// m_lock and have already stored the new value, which therefore stays even when the restart fails
// or is skipped.
HRESULT CCaptureControl::RestartPreview()
{
    // A preview that is on but shows nothing yet (no window, every stream masked) starts here
    // too; a capture keeps its graph until it ends.
    if (!m_previewOn || m_state == VexoraCapturePreparing || m_state == VexoraCaptureCapturing ||
        m_state == VexoraCapturePaused)
    {
        return S_OK;
    }
    const long before = m_state;
    StopPreviewGraph();
    const HRESULT hr = StartPreviewGraph();
    // One notification covers both the stop and the start, measured from the state before the
    // stop.
    NotifyStateChange(before);
    return hr;
}

STDMETHODIMP CCaptureControl::put_PreviewWindow(long window)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        m_previewWindow = reinterpret_cast<HWND>(static_cast<LONG_PTR>(window));
        // Runs even when the handle is the same as before, whereas the stream mask and the audio
        // tap restart only on a change.
        return RestartPreview();
    });
}

STDMETHODIMP CCaptureControl::put_PreviewStreamsMask(long mask)
{
    // The mask has two bits, so 0 to 3 are its possible values. 0 is allowed and masks every
    // stream while the preview stays switched on.
    if (mask < 0 || mask > 3)
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        const long previous = m_previewStreamsMask;
        m_previewStreamsMask = mask;
        // Setting the same mask again leaves a running preview undisturbed.
        return previous == mask ? S_OK : RestartPreview();
    });
}

STDMETHODIMP CCaptureControl::get_PreviewSizeMode(long* pMode)
{
    CheckPointer(pMode, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pMode = m_previewSizeMode;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_PreviewSizeMode(long mode)
{
    if (!IsPreviewSizeMode(mode))
    {
        return E_INVALIDARG;
    }
    CTryLockGuard guard(m_lock);
    m_previewSizeMode = mode;
    // The new mode is passed to the existing graph without a restart, so this is done during a
    // capture too.
    m_graph.LayoutPreview(mode);
    return S_OK;
}

STDMETHODIMP CCaptureControl::get_AudioPreviewTap(long* pTap)
{
    CheckPointer(pTap, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pTap = m_audioPreviewTap;
    return S_OK;
}

STDMETHODIMP CCaptureControl::put_AudioPreviewTap(long tap)
{
    if (tap < kTapInput || tap > kTapOutput)
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        const long previous = m_audioPreviewTap;
        m_audioPreviewTap = tap;
        // During a capture the new tap is only stored: RestartPreview returns S_OK without
        // touching the graph.
        return previous == tap ? S_OK : RestartPreview();
    });
}

// The answer depends on the stream choice alone; the tap is only checked for range. Choice 1 with
// tap 2 gives VARIANT_FALSE, choice 2 with tap 0 gives VARIANT_TRUE, and tap 3 is refused with
// *pAvailable left as it was. No member is read, so no lock is taken.
STDMETHODIMP CCaptureControl::IsTapAvailable(long streamChoice, long tap, VARIANT_BOOL* pAvailable)
{
    CheckPointer(pAvailable, E_POINTER);
    if (streamChoice < 0 || streamChoice > 2 || tap < 0 || tap > 2)
    {
        return E_INVALIDARG;
    }
    // Every tap is on the sound's path, so each is offered wherever sound is.
    const bool withAudio = streamChoice == 0 || streamChoice == 2;
    *pAvailable = withAudio ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
