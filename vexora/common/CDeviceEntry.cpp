/*
 * Hands the stored name and friendly name to callers as new BSTRs, which the caller has to free.
 */
#include "CDeviceEntry.h"

#include "ComObject.h"

CDeviceEntry::CDeviceEntry(const std::wstring& name, const std::wstring& friendlyName)
    : CUnknown(TEXT("Vexora device entry"), NULL), m_name(name), m_friendlyName(friendlyName)
{
}

STDMETHODIMP CDeviceEntry::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // Both ids get the same interface pointer; any other id, IUnknown included, is left to the
    // base class.
    if (riid == IID_IVexoraDeviceEntry || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraDeviceEntry*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CDeviceEntry::get_Name(BSTR* pName)
{
    return GuardedCall([&]() { return CopyToBstr(m_name, pName); });
}

STDMETHODIMP CDeviceEntry::get_FriendlyName(BSTR* pName)
{
    return GuardedCall([&]() { return CopyToBstr(m_friendlyName, pName); });
}
