/*
 * Ties the generic sub-model proxy to the stream model's capture mode and has its list refilled
 * after a device change.
 */
#include "CKeldraStreamModeOptionsProxy.h"

#include "KeldraMessageIds.h"

namespace {

// Filled by position: subModel, fill, get, set. The base constructor already calls through the
// first two.
const CKeldraStreamModeOptionsProxy::Operations kStreamModeOperations = {
    &CKeldraSourceModel::GetStreamModel, &CKeldraSourceStreamModel::FillCaptureModeChoices,
    &CKeldraSourceStreamModel::GetCaptureMode, &CKeldraSourceStreamModel::SetCaptureMode};

const VXOBSERVERMAPENTRY kStreamModeObserverMap[] = {KELDRA_PROXY_REFRESH_ENTRY(SourceDevicesChangedMessageId, long),
                                                     VX_OBSERVER_MAP_END};

} // namespace

CKeldraStreamModeOptionsProxy::CKeldraStreamModeOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraSubModelOptionsProxy<CKeldraSourceStreamModel>(pModel, kStreamModeOperations)
{
}

const VXOBSERVERMAPENTRY* CKeldraStreamModeOptionsProxy::GetObserverMap() const
{
    return kStreamModeObserverMap;
}
