/*
 * Lists sound outputs for the preview by name. Two models take part: the source model fills the
 * list, while its preview model holds the chosen renderer, which Select writes and GetSelected
 * reads.
 */
#include "CKeldraAudioRenderersOptionsProxy.h"

#include "CKeldraSourceModel.h"
#include "CKeldraSourcePreviewModel.h"
#include "KeldraMessageIds.h"

namespace {

const VXOBSERVERMAPENTRY kAudioRenderersObserverMap[] = {
    KELDRA_PROXY_REFRESH_ENTRY(SourceDevicesChangedMessageId, CString), VX_OBSERVER_MAP_END};

} // namespace

CKeldraAudioRenderersOptionsProxy::CKeldraAudioRenderersOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraOptionsProxy<CString>(pModel)
{
    Refresh();
}

const VXOBSERVERMAPENTRY* CKeldraAudioRenderersOptionsProxy::GetObserverMap() const
{
    return kAudioRenderersObserverMap;
}

void CKeldraAudioRenderersOptionsProxy::Select(int index)
{
    // The index is resolved first, so one the list refuses by throwing never reaches the preview
    // model.
    const CString name = GetEnumeration().GetValue(index);
    Model().GetPreviewModel()->SetAudioRenderer(name);
}

int CKeldraAudioRenderersOptionsProxy::GetSelected()
{
    return SelectedIndex([this] { return Model().GetPreviewModel()->GetAudioRenderer(); });
}

void CKeldraAudioRenderersOptionsProxy::Refresh()
{
    Model().FillAudioRenderers(GetEnumeration());
}
