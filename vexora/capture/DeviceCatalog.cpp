/*
 * Builds the list for a device kind from DirectShow category monikers, waveIn devices or ACM
 * codecs. Only the category entries carry a moniker, so BindDeviceFilter works for them alone. A
 * waveIn device is found again by its name, for which WaveInDeviceOfName rebuilds the prefixed
 * form made during enumeration.
 */
#include "DeviceCatalog.h"

#include "AcmCompressorList.h"
#include "CategoryMonikers.h"
#include "WaveInDevices.h"

// Audio capture devices are named like devices of the audio input category, followed by the
// waveIn device's name.
const wchar_t kAudioInputMonikerPrefix[] = L"@device:cm:{33D9A762-90C8-11D0-BD43-00A0C911CE86}\\";

namespace {

void AppendCategory(REFCLSID category, std::vector<DeviceRecord>& records)
{
    for (CategoryMoniker& entry : EnumerateCategory(category))
    {
        DeviceRecord record;
        // The strings are moved out of the entry, which is why the loop takes it by non-const
        // reference.
        record.name = std::move(entry.displayName);
        record.friendlyName = std::move(entry.friendlyName);
        record.moniker = std::move(entry.moniker);
        records.push_back(std::move(record));
    }
}

void AppendWaveInDevices(std::vector<DeviceRecord>& records)
{
    for (const WaveInDevice& device : EnumerateWaveInDevices())
    {
        DeviceRecord record;
        // This must stay the same expression as in WaveInDeviceOfName, or a listed device would no
        // longer be found.
        record.name = kAudioInputMonikerPrefix + device.name;
        record.friendlyName = device.name;
        records.push_back(std::move(record));
    }
}

void AppendAcmCompressors(std::vector<DeviceRecord>& records)
{
    for (const AcmCompressorEntry& entry : EnumerateAcmCompressors())
    {
        DeviceRecord record;
        record.name = entry.name;
        record.friendlyName = entry.friendlyName;
        record.acmFormatTag = entry.formatTag;
        records.push_back(std::move(record));
    }
}

} // namespace

std::vector<DeviceRecord> EnumerateDevices(DeviceKind kind)
{
    std::vector<DeviceRecord> records;
    switch (kind)
    {
    case DeviceKind::AudioDevice:
        AppendWaveInDevices(records);
        break;
    case DeviceKind::VideoDevice:
        AppendCategory(CLSID_VideoInputDeviceCategory, records);
        break;
    case DeviceKind::AudioCompressor:
        // ACM codecs come ahead of the DirectShow compressors, and a codec present in both sources
        // is listed twice.
        AppendAcmCompressors(records);
        AppendCategory(CLSID_AudioCompressorCategory, records);
        break;
    case DeviceKind::VideoCompressor:
        AppendCategory(CLSID_VideoCompressorCategory, records);
        break;
    case DeviceKind::AudioRenderer:
        AppendCategory(CLSID_AudioRendererCategory, records);
        break;
    }
    return records;
}

HRESULT BindDeviceFilter(const DeviceRecord& record, IBaseFilter** ppFilter)
{
    if (ppFilter == NULL)
    {
        return E_POINTER;
    }
    *ppFilter = NULL;
    // Turns away waveIn and ACM records, whose moniker is empty.
    if (!record.moniker)
    {
        return E_INVALIDARG;
    }
    return record.moniker->BindToObject(NULL, NULL, IID_IBaseFilter, reinterpret_cast<void**>(ppFilter));
}

// Enumerates again on each call, since waveIn numbers can shift as devices come and go. Of two
// devices with the same name, the first is taken.
int WaveInDeviceOfName(const std::wstring& name)
{
    for (const WaveInDevice& device : EnumerateWaveInDevices())
    {
        if (kAudioInputMonikerPrefix + device.name == name)
        {
            return static_cast<int>(device.id);
        }
    }
    return -1;
}
