/*
 * Binds the choice made for a minimised source window to the screen capture model; the table tells
 * the base how to reach it, list the choices and move the option.
 */
#include "CKeldraFilterOnMinimizeOptionsProxy.h"

namespace {

const CKeldraFilterOnMinimizeOptionsProxy::Operations kFilterOnMinimizeOperations = {
    &CKeldraSourceModel::GetScreenCaptureModel, &CKeldraSourceScreenCaptureModel::FillOnMinimizeChoices,
    &CKeldraSourceScreenCaptureModel::GetOnSourceMinimize, &CKeldraSourceScreenCaptureModel::SetOnSourceMinimize};

} // namespace

CKeldraFilterOnMinimizeOptionsProxy::CKeldraFilterOnMinimizeOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>(pModel, kFilterOnMinimizeOperations)
{
}
