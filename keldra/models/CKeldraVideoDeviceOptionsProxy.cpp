/*
 * Offers the source model's video devices as a list of names and passes a choice back to the model
 * by name. The constructor fills the list, and the observer map ties a refresh to the message that
 * the devices changed.
 */
#include "CKeldraVideoDeviceOptionsProxy.h"

#include "CKeldraSourceModel.h"
#include "KeldraMessageIds.h"

namespace {

const VXOBSERVERMAPENTRY kVideoDeviceObserverMap[] = {
    KELDRA_PROXY_REFRESH_ENTRY(SourceDevicesChangedMessageId, CString), VX_OBSERVER_MAP_END};

} // namespace

CKeldraVideoDeviceOptionsProxy::CKeldraVideoDeviceOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraOptionsProxy<CString>(pModel)
{
    // During construction this virtual call runs this class's own Refresh.
    Refresh();
}

const VXOBSERVERMAPENTRY* CKeldraVideoDeviceOptionsProxy::GetObserverMap() const
{
    return kVideoDeviceObserverMap;
}

void CKeldraVideoDeviceOptionsProxy::Select(int index)
{
    const CString name = GetEnumeration().GetValue(index);
    Model().SetVideoDevice(name);
}

int CKeldraVideoDeviceOptionsProxy::GetSelected()
{
    return SelectedIndex([this] { return Model().GetVideoDeviceName(); });
}

void CKeldraVideoDeviceOptionsProxy::Refresh()
{
    Model().FillVideoDevices(GetEnumeration());
}
