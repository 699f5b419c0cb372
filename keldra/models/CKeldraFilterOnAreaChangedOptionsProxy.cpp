/*
 * Binds the choice made for a change of the captured area to the screen capture model; the base
 * reaches that model, fills the list and moves the option through these member pointers.
 */
#include "CKeldraFilterOnAreaChangedOptionsProxy.h"

namespace {

const CKeldraFilterOnAreaChangedOptionsProxy::Operations kFilterOnAreaChangedOperations = {
    &CKeldraSourceModel::GetScreenCaptureModel, &CKeldraSourceScreenCaptureModel::FillOnAreaChangedChoices,
    &CKeldraSourceScreenCaptureModel::GetOnSourceAreaChange, &CKeldraSourceScreenCaptureModel::SetOnSourceAreaChange};

} // namespace

CKeldraFilterOnAreaChangedOptionsProxy::CKeldraFilterOnAreaChangedOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>(pModel, kFilterOnAreaChangedOperations)
{
}
