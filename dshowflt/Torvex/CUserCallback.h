// The property page's ITorvexUserCallback sink: a member of its owner, not reference counted.
// The filter hands back the user-data record, which names the page to write the results to.
#pragma once

#include <windows.h>

#include "TorvexE.h"

class CScrCapProperties;

// The user data the page hands to the filter with this callback.
struct USERCALLBACK_DATA
{
    ITorvex* pTorvex;
    CScrCapProperties* pPage;
    HWND hPage;
};

class CUserCallback : public ITorvexUserCallback
{
public:
    CUserCallback() = default;
    virtual ~CUserCallback() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 0; }
    STDMETHODIMP_(ULONG) Release() override { return 0; }

    STDMETHODIMP RegionDataProc(long lLeft, long lTop, long lRight, long lBottom, BYTE* pUserData) override;
    STDMETHODIMP WindowDataProc(long lWindow, WindowSelectStatusConstants WindowStatus, BYTE* pUserData) override;
    STDMETHODIMP NotifyCallbackProc(NotifyCallbackConstants NotifyCallback, BYTE* pUserData) override;
};
