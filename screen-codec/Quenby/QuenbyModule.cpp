// The decoder module: its class factory table (the filter and the About
// page) and its registration, never in the video compressor category.
#include <streams.h>

#include "CAboutProperties.h"
#include "CScrDecodeFilter.h"
#include "ScrKscrSubtype.h"
#include "TypeLibRegistration.h"

namespace {
const WCHAR kFilterName[] = L"Kova Screen Capture Decoder";

const AMOVIESETUP_MEDIATYPE sudInputType = {&MEDIATYPE_Video, &MEDIASUBTYPE_KSCR};
const AMOVIESETUP_MEDIATYPE sudOutputType = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB24};

const AMOVIESETUP_PIN sudPins[] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, const_cast<LPWSTR>(L"Output"), 1,
     &sudInputType},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, const_cast<LPWSTR>(L"Input"), 1,
     &sudOutputType},
};

const AMOVIESETUP_FILTER sudFilter = {&CLSID_TorvexDecoder, kFilterName, MERIT_PREFERRED, 2, sudPins};

// The decoder is never offered as a compressor.
void RemoveFromCompressors()
{
    IFilterMapper2* pMapper = NULL;
    if (FAILED(CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                reinterpret_cast<void**>(&pMapper))))
        return;
    pMapper->UnregisterFilter(&CLSID_VideoCompressorCategory, NULL, CLSID_TorvexDecoder);
    pMapper->Release();
}
} // namespace

CFactoryTemplate g_Templates[] = {
    {kFilterName, &CLSID_TorvexDecoder, CScrDecodeFilter::CreateInstance, NULL, &sudFilter},
    {L"About Kova Screen Capture Decoder", &CLSID_ScrDecoderAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pv)
{
    return DllEntryPoint(hInstance, dwReason, pv);
}

STDAPI DllRegisterServer()
{
    return GuardedCall([]() -> HRESULT {
        const HRESULT hr = AMovieDllRegisterServer2(TRUE);
        if (FAILED(hr))
            return hr;
        RemoveFromCompressors();
        WCHAR path[MAX_PATH];
        if (GetModuleFileNameW(g_hInst, path, MAX_PATH) != 0)
            K_RegisterTypeLibrary(path, TRUE);
        return S_OK;
    });
}

STDAPI DllUnregisterServer()
{
    return GuardedCall([]() -> HRESULT {
        AMovieDllRegisterServer2(FALSE);
        RemoveFromCompressors();
        K_UnRegisterTypeLibrary(LIBID_TorvexDecoderLib);
        return S_OK;
    });
}
