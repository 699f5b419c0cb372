/*
 * Drives a list of codec names through a table of operations: members of the stream model fill the
 * list and read or write the choice, while plain functions order it and judge a name. The stream
 * model is fetched anew at each use and holds the choice, so the proxy keeps no copy of it. The
 * list is filled on construction and again on the messages in the observer map.
 */
#include "CKeldraCompressorsOptionsProxy.h"

#include "CKeldraSourceModel.h"
#include "CKeldraSourceStreamModel.h"
#include "KeldraMessageIds.h"

namespace {

const VXOBSERVERMAPENTRY kCompressorsObserverMap[] = {
    KELDRA_PROXY_REFRESH_ENTRY(SourceDevicesChangedMessageId, CString),
    KELDRA_PROXY_REFRESH_ENTRY(TargetFormatChangedMessageId, CString),
    KELDRA_PROXY_REFRESH_ENTRY(ReservedSourceMessageId, CString), VX_OBSERVER_MAP_END};

} // namespace

CKeldraCompressorsOptionsProxy::CKeldraCompressorsOptionsProxy(CKeldraSourceModel* pModel, const Operations& operations)
    : CKeldraOptionsProxy<CString>(pModel), m_operations(operations)
{
    // During construction this runs this class's own Refresh, even if a derived class overrides
    // it; m_operations is already set by then.
    Refresh();
}

const VXOBSERVERMAPENTRY* CKeldraCompressorsOptionsProxy::GetObserverMap() const
{
    return kCompressorsObserverMap;
}

void CKeldraCompressorsOptionsProxy::Select(int index)
{
    const CString name = GetEnumeration().GetValue(index);
    ((*Model().GetStreamModel()).*m_operations.set)(name);
}

int CKeldraCompressorsOptionsProxy::GetSelected()
{
    try
    {
        const CString current = Current();
        if (IndexOfValue(current) < 0 && !current.IsEmpty())
        {
            // This writes entry 0 to the model, so asking for the selection can change it; an
            // empty name is left alone.
            Select(0);
        }
        // The name is read again because Select may just have replaced it.
        return IndexOfValue(Current());
    }
    catch (const CVxException&)
    {
        // A CVxException from the model or the list is reported as no selection.
        return -1;
    }
}

void CKeldraCompressorsOptionsProxy::Refresh()
{
    ((*Model().GetStreamModel()).*m_operations.fill)(GetEnumeration());
    // Ordering works on the entries just filled in, so it has to come second.
    m_operations.order(GetEnumeration());
}

BOOL CKeldraCompressorsOptionsProxy::IsAllowed(const CString& name) const
{
    return m_operations.allowed(name);
}

BOOL CKeldraCompressorsOptionsProxy::IsAllowedAt(int index)
{
    return IsAllowed(GetEnumeration().GetText(index));
}

CString CKeldraCompressorsOptionsProxy::Current() const
{
    return ((*Model().GetStreamModel()).*m_operations.get)();
}
