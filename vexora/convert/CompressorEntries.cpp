/*
 * Turns the device catalog's records of one compressor kind into list entries, in the catalog's
 * order, moving both names out of records that are not used again.
 */
#include "CompressorEntries.h"

#include "DeviceCatalog.h"

namespace {

std::vector<ListedEntry> EntriesOf(DeviceKind kind)
{
    std::vector<ListedEntry> entries;
    for (DeviceRecord& record : EnumerateDevices(kind))
    {
        entries.push_back({std::move(record.name), std::move(record.friendlyName)});
    }
    return entries;
}

} // namespace

std::vector<ListedEntry> VideoCompressorEntries()
{
    return EntriesOf(DeviceKind::VideoCompressor);
}

std::vector<ListedEntry> AudioCompressorEntries()
{
    return EntriesOf(DeviceKind::AudioCompressor);
}
