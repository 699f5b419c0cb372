#include "CMMCompressorsOptionsProxy.h"

#include "CMMMediaTarget.h"

CMMCompressorsOptionsProxy::CMMCompressorsOptionsProxy(CMMMediaTarget* pTarget, const Operations& operations)
    : CMMOptionsProxy<CString>(pTarget), m_operations(operations)
{
    Refresh();
}

void CMMCompressorsOptionsProxy::Select(int index)
{
    const CString name = GetEnumeration().GetValue(index);
    (Target().*m_operations.set)(name);
}

int CMMCompressorsOptionsProxy::GetSelected()
{
    try
    {
        const CString current = Current();
        const int index = IndexOfValue(current);
        if (index >= 0 || current.IsEmpty())
        {
            return index;
        }
        Select(0);
        return IndexOfValue(Current());
    }
    catch (const CVxException&)
    {
        return -1;
    }
}

void CMMCompressorsOptionsProxy::Refresh()
{
    (Target().*m_operations.fill)(&GetEnumeration());
    m_operations.order(GetEnumeration());
}

BOOL CMMCompressorsOptionsProxy::IsAllowed(const CString& name) const
{
    return m_operations.allowed(name);
}

BOOL CMMCompressorsOptionsProxy::IsAllowedAt(int index)
{
    return IsAllowed(GetEnumeration().GetText(index));
}

CString CMMCompressorsOptionsProxy::Current() const
{
    return (Target().*m_operations.get)();
}
