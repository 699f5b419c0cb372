// The platform's closed-caption decoder as the play control drives it: the filter made by
// CLSID_Line21Decoder takes a stream of the Line 21 major type and draws its captions as video;
// its control interface (IID_IAMLine21Decoder) turns that drawing on and off. Only the slots up to
// the service state are called; the rest are declared so the table has the platform's layout.
#pragma once

#include <windows.h>

#include <unknwn.h>

enum AM_LINE21_CCLEVEL
{
    AM_L21_CCLEVEL_TC2 = 0
};

enum AM_LINE21_CCSERVICE
{
    AM_L21_CCSERVICE_None = 0,
    AM_L21_CCSERVICE_Caption1 = 1,
    AM_L21_CCSERVICE_Caption2 = 2,
    AM_L21_CCSERVICE_Text1 = 3,
    AM_L21_CCSERVICE_Text2 = 4,
    AM_L21_CCSERVICE_XDS = 5,
    AM_L21_CCSERVICE_DefChannel = 10,
    AM_L21_CCSERVICE_Invalid = 11
};

enum AM_LINE21_CCSTATE
{
    AM_L21_CCSTATE_Off = 0,
    AM_L21_CCSTATE_On = 1
};

enum AM_LINE21_DRAWBGMODE
{
    AM_L21_DRAWBGMODE_Opaque = 0,
    AM_L21_DRAWBGMODE_Transparent = 1
};

struct IAMLine21Decoder : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetDecoderLevel(AM_LINE21_CCLEVEL* pLevel) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentService(AM_LINE21_CCSERVICE* pService) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentService(AM_LINE21_CCSERVICE service) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetServiceState(AM_LINE21_CCSTATE* pState) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetServiceState(AM_LINE21_CCSTATE state) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputFormat(BITMAPINFOHEADER* pHeader) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOutputFormat(BITMAPINFO* pInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBackgroundColor(DWORD* pColor) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBackgroundColor(DWORD color) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRedrawAlways(BOOL* pOption) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRedrawAlways(BOOL option) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDrawBackgroundMode(AM_LINE21_DRAWBGMODE* pMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDrawBackgroundMode(AM_LINE21_DRAWBGMODE mode) = 0;
};

extern "C" const IID IID_IAMLine21Decoder;
