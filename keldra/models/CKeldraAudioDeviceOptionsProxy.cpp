/*
 * Lists audio capture devices by name and passes the chosen name to the source model. The choice
 * is not kept here: GetSelected works from the model's current device name.
 */
#include "CKeldraAudioDeviceOptionsProxy.h"

#include "CKeldraSourceModel.h"
#include "KeldraMessageIds.h"

namespace {

const VXOBSERVERMAPENTRY kAudioDeviceObserverMap[] = {
    KELDRA_PROXY_REFRESH_ENTRY(SourceDevicesChangedMessageId, CString), VX_OBSERVER_MAP_END};

} // namespace

CKeldraAudioDeviceOptionsProxy::CKeldraAudioDeviceOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraOptionsProxy<CString>(pModel)
{
    Refresh();
}

const VXOBSERVERMAPENTRY* CKeldraAudioDeviceOptionsProxy::GetObserverMap() const
{
    return kAudioDeviceObserverMap;
}

void CKeldraAudioDeviceOptionsProxy::Select(int index)
{
    // Taken as a copy, so the name stays valid even if the list is refilled during the call below.
    const CString name = GetEnumeration().GetValue(index);
    Model().SetAudioDevice(name);
}

int CKeldraAudioDeviceOptionsProxy::GetSelected()
{
    return SelectedIndex([this] { return Model().GetAudioDeviceName(); });
}

void CKeldraAudioDeviceOptionsProxy::Refresh()
{
    Model().FillAudioDevices(GetEnumeration());
}
