#include "CKeldraPreviewZoomOptionsProxy.h"

#include "CKeldraSourceModel.h"
#include "CKeldraSourcePreviewModel.h"

CKeldraPreviewZoomOptionsProxy::CKeldraPreviewZoomOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraOptionsProxy<int>(pModel)
{
    Refresh();
}

void CKeldraPreviewZoomOptionsProxy::Select(int index)
{
    const int zoom = GetEnumeration().GetValue(index);
    Model().GetPreviewModel()->SetPreviewZoom(zoom);
}

int CKeldraPreviewZoomOptionsProxy::GetSelected()
{
    return SelectedIndex([this] { return Model().GetPreviewModel()->GetPreviewZoom(); });
}

void CKeldraPreviewZoomOptionsProxy::Refresh()
{
    Model().GetPreviewModel()->FillPreviewZoomChoices(GetEnumeration());
}
