/*
 * Passes the filter's region and window results on to the property page named in the user-data
 * record, so the sink holds no state of its own.
 */
#include "CUserCallback.h"

#include "CScrCapProperties.h"

STDMETHODIMP CUserCallback::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == NULL)
        return E_POINTER;
    // No reference is counted for the pointer handed out, so holding it does not keep this object
    // alive.
    if (riid == IID_IUnknown || riid == IID_ITorvexUserCallback)
    {
        *ppv = static_cast<ITorvexUserCallback*>(this);
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP CUserCallback::RegionDataProc(long lLeft, long lTop, long lRight, long lBottom, BYTE* pUserData)
{
    const USERCALLBACK_DATA* pData = reinterpret_cast<const USERCALLBACK_DATA*>(pUserData);
    // A null record, or one without a filter or page, drops the result, yet the filter still gets
    // S_OK.
    if (pData != NULL && pData->pTorvex != NULL && pData->pPage != NULL)
        pData->pPage->OnRegionData(lLeft, lTop, lRight, lBottom);
    return S_OK;
}

STDMETHODIMP CUserCallback::WindowDataProc(long lWindow, WindowSelectStatusConstants WindowStatus, BYTE* pUserData)
{
    const USERCALLBACK_DATA* pData = reinterpret_cast<const USERCALLBACK_DATA*>(pUserData);
    if (pData != NULL && pData->pTorvex != NULL && pData->pPage != NULL)
        pData->pPage->OnWindowData(static_cast<HWND>(LongToHandle(lWindow)), WindowStatus);
    return S_OK;
}

STDMETHODIMP CUserCallback::NotifyCallbackProc(NotifyCallbackConstants, BYTE*)
{
    return S_OK;
}
