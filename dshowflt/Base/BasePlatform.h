// The system headers every base class needs, plus the few DirectShow declarations the
// cross compiler's headers leave out (dynamic graph building and the setup records).
#pragma once

#ifndef STRSAFE_NO_DEPRECATE
#define STRSAFE_NO_DEPRECATE
#endif
#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <dshow.h>
#include <control.h>
#include <uuids.h>
#include <evcode.h>
#include <vfwmsgs.h>
#include <amvideo.h>

// A null out-pointer is answered with the given result.
#define CheckPointer(p, ret)                                                                                           \
    do                                                                                                                 \
    {                                                                                                                  \
        if ((p) == NULL)                                                                                               \
            return (ret);                                                                                              \
    } while (0)

// Object names only label objects for debugging.
#define NAME(x) TEXT(x)

// Setup records describing a filter for IFilterMapper2 registration.
typedef REGPINTYPES AMOVIESETUP_MEDIATYPE;
typedef REGFILTERPINS AMOVIESETUP_PIN;
struct AMOVIESETUP_FILTER
{
    const CLSID* clsID;
    const WCHAR* strName;
    DWORD dwMerit;
    UINT nPins;
    const AMOVIESETUP_PIN* lpPin;
};
typedef const AMOVIESETUP_FILTER* LPAMOVIESETUP_FILTER;

// Flag for IPinFlowControl::Block.
#ifndef AM_PIN_FLOW_CONTROL_BLOCK
#define AM_PIN_FLOW_CONTROL_BLOCK 0x00000001
#endif

// Dynamic graph building, as documented for the filter graph manager. The identifiers
// themselves come from the platform's strmiids library.
#ifndef __IGraphConfigCallback_INTERFACE_DEFINED__
#define __IGraphConfigCallback_INTERFACE_DEFINED__
extern "C" const IID IID_IGraphConfigCallback;
struct IGraphConfigCallback : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Reconfigure(PVOID pvContext, DWORD dwFlags) = 0;
};
#endif

#ifndef __IGraphConfig_INTERFACE_DEFINED__
#define __IGraphConfig_INTERFACE_DEFINED__
extern "C" const IID IID_IGraphConfig;
struct IGraphConfig : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Reconnect(IPin* pOutputPin, IPin* pInputPin,
                                                const AM_MEDIA_TYPE* pmtFirstConnection, IBaseFilter* pUsingFilter,
                                                HANDLE hAbortEvent, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reconfigure(IGraphConfigCallback* pCallback, PVOID pvContext, DWORD dwFlags,
                                                  HANDLE hAbortEvent) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddFilterToCache(IBaseFilter* pFilter) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumCacheFilter(IEnumFilters** pEnum) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFilterFromCache(IBaseFilter* pFilter) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStartTime(REFERENCE_TIME* prtStart) = 0;
    virtual HRESULT STDMETHODCALLTYPE PushThroughData(IPin* pOutputPin, IPinConnection* pConnection,
                                                      HANDLE hEventAbort) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFilterFlags(IBaseFilter* pFilter, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFilterFlags(IBaseFilter* pFilter, DWORD* pdwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFilterEx(IBaseFilter* pFilter, DWORD Flags) = 0;
};
#endif

#ifndef __IPinFlowControl_INTERFACE_DEFINED__
#define __IPinFlowControl_INTERFACE_DEFINED__
extern "C" const IID IID_IPinFlowControl;
struct IPinFlowControl : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Block(DWORD dwBlockFlags, HANDLE hEvent) = 0;
};
#endif

// Module handle of the library (DLL) or program the base classes are linked into; set by
// DllEntryPoint from DllMain, or by a program before it uses module resources.
extern HINSTANCE g_hInst;
