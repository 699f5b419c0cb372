// The program's side of the screen capture filter's user callback: keeps the region the
// filter's region tool hands over, and passes the closing or minimising of the captured window
// on to a listener. It lives inside its owner (the screen capture model), so it counts no
// references.
#pragma once

#include <windows.h>

#include "CKeldraFilterCallbackNotifications.h"
#include "TorvexE.h"

class CKeldraFilterCallback : public ITorvexUserCallback
{
public:
    CKeldraFilterCallback();
    CKeldraFilterCallback(const CKeldraFilterCallback&) = delete;
    CKeldraFilterCallback& operator=(const CKeldraFilterCallback&) = delete;
    virtual ~CKeldraFilterCallback();

    // Set before the callback is handed to the filter and left alone while the filter holds it.
    void SetListener(CKeldraFilterCallbackNotifications* pListener) { m_pListener = pListener; }
    void ClearRegion();
    RECT GetRegion() const { return m_region; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE RegionDataProc(long lLeft, long lTop, long lRight, long lBottom,
                                             BYTE* pUserData) override;
    HRESULT STDMETHODCALLTYPE WindowDataProc(long lWindow, WindowSelectStatusConstants windowStatus,
                                             BYTE* pUserData) override;
    HRESULT STDMETHODCALLTYPE NotifyCallbackProc(NotifyCallbackConstants notifyCallback, BYTE* pUserData) override;

private:
    RECT m_region;
    CKeldraFilterCallbackNotifications* m_pListener;
};
