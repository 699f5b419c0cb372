// The module's entry points, class-factory table and registration.
#include "TorvexPlatform.h"

#include "CScrCapFilter.h"
#include "CScrCapProperties.h"
#include "CAboutProperties.h"
#include "ScrCapGuids.h"
#include "TypeLibRegistration.h"

namespace {

const WCHAR kFactoryName[] = L"Kova Screen Capture";
// The class id as instance name in the video input device category.
const WCHAR kInstanceName[] = L"{E2B7DBE0-38C5-11D5-91F6-00104BDB8FF9}";
const DWORD kMerit = 0x200000;

const AMOVIESETUP_MEDIATYPE sudPinTypes = {&MEDIATYPE_Video, &GUID_NULL};

const AMOVIESETUP_PIN sudPins = {
    const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, NULL, 1, &sudPinTypes};

const AMOVIESETUP_FILTER sudFilter = {&CLSID_Torvex, kFactoryName, kMerit, 1, &sudPins};

// Registers (or unregisters) the filter under the video input device category, so that
// capture graphs find it by its device moniker.
HRESULT RegisterVideoInputDevice(BOOL bRegister)
{
    IFilterMapper2* pMapper = NULL;
    if (FAILED(CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                reinterpret_cast<void**>(&pMapper))))
        return S_FALSE;
    HRESULT hr;
    if (bRegister)
    {
        REGFILTER2 rf2;
        ZeroMemory(&rf2, sizeof rf2);
        rf2.dwVersion = 1;
        rf2.dwMerit = kMerit;
        rf2.cPins = 0;
        rf2.rgPins = NULL;
        hr = pMapper->RegisterFilter(CLSID_Torvex, kFactoryName, NULL, &CLSID_VideoInputDeviceCategory, kInstanceName,
                                     &rf2);
    }
    else
    {
        hr = pMapper->UnregisterFilter(&CLSID_VideoInputDeviceCategory, NULL, CLSID_Torvex);
    }
    pMapper->Release();
    return hr;
}

} // namespace

CFactoryTemplate g_Templates[] = {
    {kFactoryName, &CLSID_Torvex, CScrCapFilter::CreateInstance, NULL, &sudFilter},
    {L"Kova Screen Capture Property Page", &CLSID_ScrCapPropertyPage, CScrCapProperties::CreateInstance, NULL, NULL},
    {L"Kova Screen Capture About Property Page", &CLSID_ScrCapAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pv)
{
    return DllEntryPoint(hInstance, dwReason, pv);
}

STDAPI DllRegisterServer()
{
    const HRESULT hr = AMovieDllRegisterServer2(TRUE);
    if (FAILED(hr))
        return hr;
    RegisterVideoInputDevice(TRUE);
    WCHAR path[MAX_PATH];
    if (GetModuleFileNameW(g_hInst, path, MAX_PATH) != 0)
        K_RegisterTypeLibrary(path, TRUE);
    return hr;
}

STDAPI DllUnregisterServer()
{
    const HRESULT hr = AMovieDllRegisterServer2(FALSE);
    if (FAILED(hr))
        return hr;
    RegisterVideoInputDevice(FALSE);
    K_UnRegisterTypeLibrary(LIBID_TorvexLib);
    return hr;
}
