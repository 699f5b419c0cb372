/*
 * Offers the source model's video frame sizes as a list and sets the chosen one on the model. The
 * list is filled at construction and refilled through the observer map.
 */
#include "CKeldraVideoSizeOptionsProxy.h"

#include "CKeldraSourceModel.h"
#include "KeldraMessageIds.h"

namespace {

// Two messages lead to a refresh, because the sizes on offer can change with the settings while
// the device stays the same.
const VXOBSERVERMAPENTRY kVideoSizeObserverMap[] = {KELDRA_PROXY_REFRESH_ENTRY(SourceDevicesChangedMessageId, CSize),
                                                    KELDRA_PROXY_REFRESH_ENTRY(SourceSettingsChangedMessageId, CSize),
                                                    VX_OBSERVER_MAP_END};

} // namespace

CKeldraVideoSizeOptionsProxy::CKeldraVideoSizeOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraOptionsProxy<CSize>(pModel)
{
    Refresh();
}

const VXOBSERVERMAPENTRY* CKeldraVideoSizeOptionsProxy::GetObserverMap() const
{
    return kVideoSizeObserverMap;
}

void CKeldraVideoSizeOptionsProxy::Select(int index)
{
    const CSize size = GetEnumeration().GetValue(index);
    Model().SetVideoSize(size.cx, size.cy);
}

int CKeldraVideoSizeOptionsProxy::GetSelected()
{
    // The selection is read from the model at each call, not remembered here.
    return SelectedIndex([this] { return Model().GetVideoSize(); });
}

void CKeldraVideoSizeOptionsProxy::Refresh()
{
    Model().FillVideoSizes(GetEnumeration());
}
