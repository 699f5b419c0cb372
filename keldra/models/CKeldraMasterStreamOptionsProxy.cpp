#include "CKeldraMasterStreamOptionsProxy.h"

#include "KeldraMessageIds.h"

namespace {

const CKeldraMasterStreamOptionsProxy::Operations kMasterStreamOperations = {
    &CKeldraSourceModel::GetStreamModel, &CKeldraSourceStreamModel::FillMasterStreamChoices,
    &CKeldraSourceStreamModel::GetMasterStream, &CKeldraSourceStreamModel::SetMasterStream};

const VXOBSERVERMAPENTRY kMasterStreamObserverMap[] = {KELDRA_PROXY_REFRESH_ENTRY(SourceDevicesChangedMessageId, long),
                                                       VX_OBSERVER_MAP_END};

} // namespace

CKeldraMasterStreamOptionsProxy::CKeldraMasterStreamOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraSubModelOptionsProxy<CKeldraSourceStreamModel>(pModel, kMasterStreamOperations)
{
}

const VXOBSERVERMAPENTRY* CKeldraMasterStreamOptionsProxy::GetObserverMap() const
{
    return kMasterStreamObserverMap;
}
