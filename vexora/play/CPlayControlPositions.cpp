// The play control's positions, selection, rate and repeat.
#include "CPlayControl.h"
#include "PlayControlValues.h"

#include <cmath>

#include "PlayClock.h"
#include "VexoraValues.h"

namespace {

// REFERENCE_TIME counts units of 100 nanoseconds.
const double kUnitsPerSecond = 10000000.0;
// Rates the control offers: from a tenth of normal speed to eight times.
const double kSlowestRate = 0.1;
const double kFastestRate = 8.0;

REFERENCE_TIME FromSeconds(double seconds)
{
    // Rounding to the nearest keeps a product that falls just short of a whole unit from losing
    // one; 1.5 s gives 15,000,000.
    return static_cast<REFERENCE_TIME>(std::llround(seconds * kUnitsPerSecond));
}

double ToSeconds(REFERENCE_TIME time)
{
    return static_cast<double>(time) / kUnitsPerSecond;
}

} // namespace

HRESULT CPlayControl::SeekTo(REFERENCE_TIME position)
{
    if (!m_graph.IsOpen())
    {
        return VFW_E_WRONG_STATE;
    }
    // Out-of-range positions are moved, not refused: in a 10 s medium 12 s becomes 10 s and -1 s
    // becomes 0.
    const REFERENCE_TIME target = ClampedToMedium(position);
    const bool running = m_state == VexoraPlayRunning;
    // A running graph is held while its streams start again at the new position.
    HRESULT hr = running ? m_graph.Pause() : S_OK;
    m_basePosition = target;
    if (running)
    {
        // The run's bounds are taken from the position, so m_basePosition must already be the
        // target. The returned flag is not needed, as the seek below passes m_graphStop in any
        // case.
        TakeRunBounds();
    }
    // A paused graph, or one held on a picture, shows the picture sought as a still.
    const bool still = !running && (m_state == VexoraPlayPaused || m_holdingPicture);
    if (SUCCEEDED(hr))
    {
        hr = still ? m_graph.ShowStill(target, m_graphStop) : m_graph.Seek(target, m_graphStop);
    }
    // A held picture is now the one sought, so DeliverStillPicture repeats it and not the last
    // run's end.
    m_heldPicture = target;
    // Events from before the seek are cleared before the graph runs again, lest an old end of play
    // be taken for the new run's.
    m_graph.DrainEvents();
    if (running)
    {
        // The graph was paused above, so it is run again even after a failed seek. The earlier
        // failure is the one returned.
        const HRESULT hrRun = m_graph.Run();
        hr = SUCCEEDED(hr) ? hrRun : hr;
    }
    // The clock is read after the restart, so the time spent seeking does not count as played.
    m_baseClock = PlayClockNow();
    m_target.Post(kNotifyPosition, RelativeOf(target));
    return hr;
}

STDMETHODIMP CPlayControl::get_Position(double* pSeconds)
{
    CheckPointer(pSeconds, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pSeconds = m_graph.IsOpen() ? ToSeconds(CurrentPosition()) : 0.0;
    return S_OK;
}

STDMETHODIMP CPlayControl::put_Position(double seconds)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        return SeekTo(FromSeconds(seconds));
    });
}

STDMETHODIMP CPlayControl::get_Duration(double* pSeconds)
{
    CheckPointer(pSeconds, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pSeconds = ToSeconds(DurationTime());
    return S_OK;
}

STDMETHODIMP CPlayControl::get_RelativePosition(long* pPosition)
{
    CheckPointer(pPosition, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pPosition = RelativeOf(CurrentPosition());
    return S_OK;
}

STDMETHODIMP CPlayControl::put_RelativePosition(long position)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        return SeekTo(TimeOfRelative(position));
    });
}

REFERENCE_TIME CPlayControl::ClampedToMedium(REFERENCE_TIME position) const
{
    const REFERENCE_TIME duration = DurationTime();
    return position < 0 ? 0 : (position > duration ? duration : position);
}

STDMETHODIMP CPlayControl::put_SelectionStart(double seconds)
{
    CTryLockGuard guard(m_lock);
    m_selectionStart = ClampedToMedium(FromSeconds(seconds));
    // Both bounds are posted whichever one changed, the start in the low word and the end in the
    // high word, so each has 16 bits.
    m_target.Post(kNotifySelection, MAKELPARAM(RelativeOf(m_selectionStart), RelativeOf(m_selectionEnd)));
    return S_OK;
}

STDMETHODIMP CPlayControl::put_SelectionEnd(double seconds)
{
    CTryLockGuard guard(m_lock);
    m_selectionEnd = ClampedToMedium(FromSeconds(seconds));
    m_target.Post(kNotifySelection, MAKELPARAM(RelativeOf(m_selectionStart), RelativeOf(m_selectionEnd)));
    return S_OK;
}

STDMETHODIMP CPlayControl::GoToStart()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        return SeekTo(0);
    });
}

STDMETHODIMP CPlayControl::GoToEnd()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        return SeekTo(DurationTime());
    });
}

STDMETHODIMP CPlayControl::StepForward()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        const REFERENCE_TIME frame = m_graph.FrameTime();
        // At 25 pictures a second a step is 400,000 units, taking 1 s to 1.04 s. Without a frame
        // time there is nothing to step by.
        return frame > 0 ? SeekTo(CurrentPosition() + frame) : VFW_E_WRONG_STATE;
    });
}

STDMETHODIMP CPlayControl::StepBack()
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        const REFERENCE_TIME frame = m_graph.FrameTime();
        // A step back from within the first frame goes below 0, and SeekTo brings it to 0.
        return frame > 0 ? SeekTo(CurrentPosition() - frame) : VFW_E_WRONG_STATE;
    });
}

STDMETHODIMP CPlayControl::HasSeekCapability(long flags, VARIANT_BOOL* pHas)
{
    CheckPointer(pHas, E_POINTER);
    CTryLockGuard guard(m_lock);
    // Every flag asked for must be present: asking for 3 where only 1 is offered gives false, and
    // so does asking for none.
    const DWORD capabilities = m_graph.SeekingCapabilities();
    *pHas = AsVariantBool(flags != 0 && (capabilities & static_cast<DWORD>(flags)) == static_cast<DWORD>(flags));
    return S_OK;
}

STDMETHODIMP CPlayControl::IsRateSupported(double rate, VARIANT_BOOL* pSupported)
{
    CheckPointer(pSupported, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pSupported = AsVariantBool(m_graph.IsOpen() && rate >= kSlowestRate && rate <= kFastestRate);
    return S_OK;
}

STDMETHODIMP CPlayControl::get_Rate(double* pRate)
{
    CheckPointer(pRate, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pRate = m_rate;
    return S_OK;
}

STDMETHODIMP CPlayControl::put_Rate(double rate)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        // Written as a negated range so that a NaN, which fails every comparison, is refused too.
        if (!(rate >= kSlowestRate && rate <= kFastestRate))
        {
            return E_INVALIDARG;
        }
        // The position must be taken before m_rate changes, or the time already played would be
        // counted at the new rate: 4 s at rate 2 is 8 s of media, but would become 2 s at rate
        // 0.5.
        HoldPosition();
        m_rate = rate;
        if (!m_graph.IsOpen())
        {
            return S_OK;
        }
        // The streams take the rate when they start again: at the position reached.
        const HRESULT hr = m_graph.SetRate(rate);
        return SUCCEEDED(hr) ? SeekTo(m_basePosition) : hr;
    });
}

STDMETHODIMP CPlayControl::get_PlayOnce(VARIANT_BOOL* pOnce)
{
    CheckPointer(pOnce, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pOnce = AsVariantBool(m_playOnce);
    return S_OK;
}

STDMETHODIMP CPlayControl::put_PlayOnce(VARIANT_BOOL once)
{
    CTryLockGuard guard(m_lock);
    m_playOnce = once != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CPlayControl::get_BusyValue(long* pBusy)
{
    CheckPointer(pBusy, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pBusy = m_graph.IsChanging() ? 1 : 0;
    return S_OK;
}

// The value is in whole milliseconds with the rest dropped: 12,345,678 units give 1234, which
// put_DVKeepValue turns back into 12,340,000.
STDMETHODIMP CPlayControl::get_DVKeepValue(long* pValue)
{
    CheckPointer(pValue, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pValue = static_cast<long>(CurrentPosition() / 10000);
    return S_OK;
}

STDMETHODIMP CPlayControl::put_DVKeepValue(long value)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        // The value is widened before multiplying, since a 32-bit long would overflow beyond
        // 214,748 ms, about three and a half minutes.
        return SeekTo(static_cast<REFERENCE_TIME>(value) * 10000);
    });
}
