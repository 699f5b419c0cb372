/*
 * Binds the choice of cursor picture to the screen capture model through a table of member
 * pointers given to the base, and replaces the observer map so that a message can refresh the
 * list.
 */
#include "CKeldraCustomCursorsOptionsProxy.h"

#include "KeldraMessageIds.h"

namespace {

const CKeldraCustomCursorsOptionsProxy::Operations kCustomCursorsOperations = {
    &CKeldraSourceModel::GetScreenCaptureModel, &CKeldraSourceScreenCaptureModel::FillCustomCursorChoices,
    &CKeldraSourceScreenCaptureModel::GetCursorIcon, &CKeldraSourceScreenCaptureModel::SetCursorIcon};

// The end entry closes the table, so further refresh entries belong before it.
const VXOBSERVERMAPENTRY kCustomCursorsObserverMap[] = {
    KELDRA_PROXY_REFRESH_ENTRY(FilterWindowOptionsChangedMessageId, long), VX_OBSERVER_MAP_END};

} // namespace

CKeldraCustomCursorsOptionsProxy::CKeldraCustomCursorsOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraSubModelOptionsProxy<CKeldraSourceScreenCaptureModel>(pModel, kCustomCursorsOperations)
{
}

const VXOBSERVERMAPENTRY* CKeldraCustomCursorsOptionsProxy::GetObserverMap() const
{
    return kCustomCursorsObserverMap;
}
