/*
 * Binds the choice made for a closing source window to the screen capture model, whose fill, get
 * and set members the base calls through this table.
 */
#include "CKeldraFilterOnCloseOptionsProxy.h"

namespace {

const CKeldraFilterOnCloseOptionsProxy::Operations kFilterOnCloseOperations = {
    &CKeldraSourceModel::GetScreenCaptureModel, &CKeldraSourceScreenCaptureModel::FillOnCloseChoices,
    &CKeldraSourceScreenCaptureModel::GetOnSourceClose, &CKeldraSourceScreenCaptureModel::SetOnSourceClose};

} // namespace

CKeldraFilterOnCloseOptionsProxy::CKeldraFilterOnCloseOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>(pModel, kFilterOnCloseOperations)
{
}
