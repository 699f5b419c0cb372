/*
 * Keeps the filter's settings and passes the recording work to its one pin. The setters take the
 * state lock and refuse a change unless the filter is stopped, which is what lets the getters read
 * without a lock. Ending a recording takes two calls, EndRecording and then WaitForRecordingEnd,
 * both answered by the pin.
 */
#include "CWaveInSource.h"

#include <new>

#include "CWaveInPin.h"
#include "VexoraFilterIds.h"

CUnknown* CALLBACK CWaveInSource::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    // The constructor reports a failed pin through phr, so a non-null filter alone does not mean
    // success.
    CWaveInSource* pFilter = new (std::nothrow) CWaveInSource(pUnk, phr);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pFilter;
}

CWaveInSource::CWaveInSource(LPUNKNOWN pUnk, HRESULT* phr)
    : CSource(NAME("Vexora waveIn source"), pUnk, CLSID_VexoraWaveInSource), m_pPin(NULL), m_device(WAVE_MAPPER),
      m_padsLateStart(false)
{
    m_pPin = new (std::nothrow) CWaveInPin(phr, this);
    if (m_pPin == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
}

HRESULT CWaveInSource::SetDevice(UINT device)
{
    CAutoLock lock(pStateLock());
    if (!IsStopped())
    {
        return VFW_E_NOT_STOPPED;
    }
    m_device = device;
    return S_OK;
}

UINT CWaveInSource::Device() const
{
    // Read by the pin's worker while the state lock is held by the thread that activates it;
    // the device only changes while stopped.
    return m_device;
}

HRESULT CWaveInSource::SetPadsLateStart(bool pads)
{
    CAutoLock lock(pStateLock());
    if (!IsStopped())
    {
        return VFW_E_NOT_STOPPED;
    }
    m_padsLateStart = pads;
    return S_OK;
}

bool CWaveInSource::PadsLateStart() const
{
    // Read like Device(): by the pin's worker as it starts, and set only while stopped.
    return m_padsLateStart;
}

HRESULT CWaveInSource::EndRecording()
{
    return m_pPin != NULL ? m_pPin->EndRecording() : S_FALSE;
}

bool CWaveInSource::WaitForRecordingEnd(DWORD timeoutMs)
{
    // Without a pin there is nothing to wait for, which counts as ended.
    return m_pPin == NULL || m_pPin->WaitForRecordingEnd(timeoutMs);
}

STDMETHODIMP CWaveInSource::Pause()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(pStateLock());
        // Only the step from running to paused touches the recording. The pin goes first, so if it
        // fails the base class is not called and the filter stays running.
        if (m_State == State_Running && m_pPin->IsConnected())
        {
            const HRESULT hr = m_pPin->PauseRecording();
            if (FAILED(hr))
            {
                return hr;
            }
        }
        return CSource::Pause();
    });
}

STDMETHODIMP CWaveInSource::GetState(DWORD dwMSecs, FILTER_STATE* pState)
{
    const HRESULT hr = CSource::GetState(dwMSecs, pState);
    // The state is read only after a plain S_OK; errors and VFW_S_STATE_INTERMEDIATE pass through
    // unchanged.
    return hr == S_OK && *pState == State_Paused ? VFW_S_CANT_CUE : hr;
}
