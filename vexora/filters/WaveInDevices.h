// The waveIn capture devices of the system, by device number and name.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct WaveInDevice
{
    UINT id;
    std::wstring name;
};

std::vector<WaveInDevice> EnumerateWaveInDevices();

// The result of a waveIn call as an HRESULT.
HRESULT WaveInResult(MMRESULT result);
