#include "CKeldraPreviewTapsOptionsProxy.h"

#include "CKeldraSourceModel.h"
#include "CKeldraSourcePreviewModel.h"
#include "KeldraMessageIds.h"

namespace {

const VXOBSERVERMAPENTRY kPreviewTapsObserverMap[] = {KELDRA_PROXY_REFRESH_ENTRY(SourceDevicesChangedMessageId, long),
                                                      VX_OBSERVER_MAP_END};

} // namespace

CKeldraPreviewTapsOptionsProxy::CKeldraPreviewTapsOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraOptionsProxy<long>(pModel)
{
    Refresh();
}

const VXOBSERVERMAPENTRY* CKeldraPreviewTapsOptionsProxy::GetObserverMap() const
{
    return kPreviewTapsObserverMap;
}

void CKeldraPreviewTapsOptionsProxy::Select(int index)
{
    const long tap = GetEnumeration().GetValue(index);
    Model().GetPreviewModel()->SetPreviewTap(static_cast<int>(tap));
}

int CKeldraPreviewTapsOptionsProxy::GetSelected()
{
    return SelectedIndex([this] { return static_cast<long>(Model().GetPreviewModel()->GetPreviewTap()); });
}

void CKeldraPreviewTapsOptionsProxy::Refresh()
{
    Model().FillPreviewTaps(GetEnumeration());
}
