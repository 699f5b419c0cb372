// The encoder module: its class factory table (the filter, the settings page
// and the About page), and its registration, also in the video compressor
// category.
#include <streams.h>

#include "CAboutProperties.h"
#include "CScrEncodeFilter.h"
#include "CScrEncoderProperties.h"
#include "ScrKscrSubtype.h"
#include "TypeLibRegistration.h"

namespace {
const WCHAR kFilterName[] = L"Kova Screen Capture Encoder";
const DWORD kMerit = 0x200000;

const AMOVIESETUP_MEDIATYPE sudInputType = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB24};
const AMOVIESETUP_MEDIATYPE sudOutputType = {&MEDIATYPE_Video, &MEDIASUBTYPE_KSCR};

const AMOVIESETUP_PIN sudPins[] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, const_cast<LPWSTR>(L"Output"), 1,
     &sudInputType},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, const_cast<LPWSTR>(L"Input"), 1,
     &sudOutputType},
};

const AMOVIESETUP_FILTER sudFilter = {&CLSID_TorvexEncoder, kFilterName, kMerit, 2, sudPins};

HRESULT CreateMapper(IFilterMapper2** ppMapper)
{
    return CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                            reinterpret_cast<void**>(ppMapper));
}

// The class id's text names the filter's entry in the compressor category.
void InstanceName(WCHAR (&name)[64])
{
    StringFromGUID2(CLSID_TorvexEncoder, name, 64);
}
} // namespace

CFactoryTemplate g_Templates[] = {
    {kFilterName, &CLSID_TorvexEncoder, CScrEncodeFilter::CreateInstance, NULL, &sudFilter},
    {L"Kova Screen Capture Encoder Property Page", &CLSID_ScrEncoderPropertyPage, CScrEncoderProperties::CreateInstance,
     NULL, NULL},
    {L"About Kova Screen Capture Encoder", &CLSID_ScrEncoderAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pv)
{
    return DllEntryPoint(hInstance, dwReason, pv);
}

STDAPI DllRegisterServer()
{
    return GuardedCall([]() -> HRESULT {
        IFilterMapper2* pMapper = NULL;
        HRESULT hr = CreateMapper(&pMapper);
        if (FAILED(hr))
            return hr;
        hr = AMovieDllRegisterServer2(TRUE);
        if (SUCCEEDED(hr))
        {
            WCHAR instance[64];
            InstanceName(instance);
            REGFILTER2 filter{};
            filter.dwVersion = 1;
            filter.dwMerit = kMerit;
            filter.cPins = 0;
            filter.rgPins = NULL;
            hr = pMapper->RegisterFilter(CLSID_TorvexEncoder, kFilterName, NULL, &CLSID_VideoCompressorCategory,
                                         instance, &filter);
        }
        pMapper->Release();
        if (FAILED(hr))
            return hr;
        WCHAR path[MAX_PATH];
        if (GetModuleFileNameW(g_hInst, path, MAX_PATH) != 0)
            K_RegisterTypeLibrary(path, TRUE);
        return S_OK;
    });
}

STDAPI DllUnregisterServer()
{
    return GuardedCall([]() -> HRESULT {
        if (SUCCEEDED(AMovieDllRegisterServer2(FALSE)))
        {
            IFilterMapper2* pMapper = NULL;
            if (SUCCEEDED(CreateMapper(&pMapper)))
            {
                WCHAR instance[64];
                InstanceName(instance);
                pMapper->UnregisterFilter(&CLSID_VideoCompressorCategory, instance, CLSID_TorvexEncoder);
                pMapper->Release();
            }
        }
        K_UnRegisterTypeLibrary(LIBID_TorvexEncoderLib);
        return S_OK;
    });
}
