/*
 * Lists the waveIn devices that answer a capability query, and maps waveIn result codes to
 * HRESULTs, with E_FAIL for a code not named.
 */
#include "WaveInDevices.h"

#include <mmsystem.h>
#include <vfwmsgs.h>

std::vector<WaveInDevice> EnumerateWaveInDevices()
{
    std::vector<WaveInDevice> devices;
    const UINT count = waveInGetNumDevs();
    for (UINT id = 0; id < count; id++)
    {
        WAVEINCAPSW caps;
        // A device whose query fails is left out, so a position in the list is not a device
        // number; use the stored id.
        if (waveInGetDevCapsW(id, &caps, sizeof(caps)) == MMSYSERR_NOERROR)
        {
            devices.push_back({id, caps.szPname});
        }
    }
    return devices;
}

HRESULT WaveInResult(MMRESULT result)
{
    switch (result)
    {
    case MMSYSERR_NOERROR:
        return S_OK;
    case MMSYSERR_NOMEM:
        return E_OUTOFMEMORY;
    case MMSYSERR_ALLOCATED:
        return HRESULT_FROM_WIN32(ERROR_BUSY);
    case MMSYSERR_BADDEVICEID:
    case MMSYSERR_NODRIVER:
        return HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
    case WAVERR_BADFORMAT:
        return VFW_E_TYPE_NOT_ACCEPTED;
    case MMSYSERR_INVALPARAM:
        return E_INVALIDARG;
    default:
        return E_FAIL;
    }
}
