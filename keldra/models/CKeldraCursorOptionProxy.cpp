/*
 * Binds the cursor choice to the screen capture model by giving the base a table of member
 * pointers: how to reach that model, fill the choices, and read and write the option.
 */
#include "CKeldraCursorOptionProxy.h"

namespace {

const CKeldraCursorOptionProxy::Operations kCursorOperations = {
    &CKeldraSourceModel::GetScreenCaptureModel, &CKeldraSourceScreenCaptureModel::FillCursorOptionChoices,
    &CKeldraSourceScreenCaptureModel::GetCursorOption, &CKeldraSourceScreenCaptureModel::SetCursorOption};

} // namespace

CKeldraCursorOptionProxy::CKeldraCursorOptionProxy(CKeldraSourceModel* pModel)
    : CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>(pModel, kCursorOperations)
{
}
