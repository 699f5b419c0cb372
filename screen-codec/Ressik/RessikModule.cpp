// Module entry points: DllMain, the COM server of the About page and the
// registration exports.
#include "RessikModule.h"

#include "RessikInstances.h"
#include "RessikRegistration.h"

#include <streams.h>

#include "CAboutProperties.h"
#include "FilterModuleRegistration.h"

namespace {
// {E2B7DB7E-38C5-11D5-91F6-00104BDB8FF9}
const CLSID CLSID_RessikAboutPage = {0xE2B7DB7E, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

// The About page's server; the driver itself registers under Drivers32.
const ModuleDesc kModule = {NULL, 0, NULL};
} // namespace

CFactoryTemplate g_Templates[] = {
    {L"Kova Screen Capture About Property Page", &CLSID_RessikAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

HINSTANCE RessikModuleHandle()
{
    return g_hInst;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_DETACH)
        RessikDestroyInstances();
    return DllEntryPoint(module, reason, reserved);
}

STDAPI DllRegisterServer()
{
    return GuardedCall([]() -> HRESULT {
        RegisterVfwDriver();
        const HRESULT hr = RegisterFilterModule(kModule);
        return FAILED(hr) ? hr : S_FALSE;
    });
}

STDAPI DllUnregisterServer()
{
    return GuardedCall([]() -> HRESULT {
        UnregisterVfwDriver();
        const HRESULT hr = UnregisterFilterModule(kModule);
        return FAILED(hr) ? hr : S_FALSE;
    });
}
