// What a device list asks of its capture control when an entry is selected: take the entry
// (bind its filter), or let the current one go when `record` is null. A failure means the
// entry refused selection.
#pragma once

#include "DeviceCatalog.h"

class IDeviceSelector
{
public:
    virtual HRESULT SelectDevice(DeviceKind kind, const DeviceRecord* record) = 0;

protected:
    ~IDeviceSelector() = default;
};
