// The toolkit module's entry points, class-factory table and registration: its classes (the
// capture control and its property pages) as in-process servers (ThreadingModel Both) and its
// embedded type library.
#include <streams.h>

#include "CAviFormatPage.h"
#include "CCaptureControl.h"
#include "CSoundDevicePage.h"
#include "TypeLibRegistration.h"
#include "VexoraCapture.h"

CFactoryTemplate g_Templates[] = {
    {L"Vexora Capture Control", &CLSID_VexoraCapture, CCaptureControl::CreateInstance, NULL, NULL},
    {L"Vexora AVI Format Page", &CLSID_VexoraFormatPage, CAviFormatPage::CreateInstance, NULL, NULL},
    {L"Vexora Sound Device Page", &CLSID_VexoraSoundDevicePage, CSoundDevicePage::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pv)
{
    return DllEntryPoint(hInstance, dwReason, pv);
}

STDAPI DllRegisterServer()
{
    HRESULT hr = AMovieDllRegisterServer2(TRUE);
    if (FAILED(hr))
    {
        return hr;
    }
    WCHAR path[MAX_PATH];
    const DWORD cch = GetModuleFileNameW(g_hInst, path, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH)
    {
        return E_FAIL;
    }
    return K_RegisterTypeLibrary(path, FALSE);
}

STDAPI DllUnregisterServer()
{
    const HRESULT hr = AMovieDllRegisterServer2(FALSE);
    if (FAILED(hr))
    {
        return hr;
    }
    K_UnRegisterTypeLibrary(LIBID_VexoraCaptureLib);
    return hr;
}
