// What the system offers for each of the capture control's lists. Enumerating never binds a
// device: DirectShow devices are read from their monikers (display name and friendly name);
// the waveIn devices and the ACM codecs are read from their own enumerations.
#pragma once

#include <streams.h>

#include <string>
#include <vector>

#include "ComPtr.h"

enum class DeviceKind
{
    AudioDevice,
    VideoDevice,
    AudioCompressor,
    VideoCompressor,
    AudioRenderer
};

struct DeviceRecord
{
    // The name the entry is found and selected by (a moniker's display name or a name made
    // in the same style), and the text shown to the user.
    std::wstring name;
    std::wstring friendlyName;
    // A DirectShow device: its moniker. An ACM codec: its format tag (moniker empty).
    ComPtr<IMoniker> moniker;
    WORD acmFormatTag = 0;
};

extern const wchar_t kAudioInputMonikerPrefix[];

std::vector<DeviceRecord> EnumerateDevices(DeviceKind kind);

// Binds a DirectShow device's moniker to its filter; the filter's HRESULT when it refuses.
HRESULT BindDeviceFilter(const DeviceRecord& record, IBaseFilter** ppFilter);

// The waveIn device number of an audio device entry's name, or -1 when the device is gone.
int WaveInDeviceOfName(const std::wstring& name);
