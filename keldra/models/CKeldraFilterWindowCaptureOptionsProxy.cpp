/*
 * Binds the choice of how a window is captured to the screen capture model; the base works only
 * through the table's four member pointers, so this class adds no logic of its own.
 */
#include "CKeldraFilterWindowCaptureOptionsProxy.h"

namespace {

const CKeldraFilterWindowCaptureOptionsProxy::Operations kFilterWindowCaptureOperations = {
    &CKeldraSourceModel::GetScreenCaptureModel, &CKeldraSourceScreenCaptureModel::FillWindowCaptureChoices,
    &CKeldraSourceScreenCaptureModel::GetWindowCaptureOption, &CKeldraSourceScreenCaptureModel::SetWindowCaptureOption};

} // namespace

CKeldraFilterWindowCaptureOptionsProxy::CKeldraFilterWindowCaptureOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>(pModel, kFilterWindowCaptureOperations)
{
}
