/*
 * Answers a property page's calls to its site with fixed values and gathers the status flags it
 * sends.
 */
#include "CTestPageSite.h"

STDMETHODIMP CTestPageSite::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == NULL)
    {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || riid == IID_IPropertyPageSite)
    {
        *ppv = static_cast<IPropertyPageSite*>(this);
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP CTestPageSite::OnStatusChange(DWORD flags)
{
    // Flags add up over calls, so one that was reported stays set afterwards.
    status |= flags;
    return S_OK;
}

STDMETHODIMP CTestPageSite::GetLocaleID(LCID* pLocaleID)
{
    *pLocaleID = LOCALE_USER_DEFAULT;
    return S_OK;
}

STDMETHODIMP CTestPageSite::GetPageContainer(IUnknown** ppUnk)
{
    *ppUnk = NULL;
    return E_NOTIMPL;
}
