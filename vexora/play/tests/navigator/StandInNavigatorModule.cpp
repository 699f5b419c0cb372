// The stand-in navigator's module: one class, under the platform navigator's class id, registered
// as a COM server only (no filter category: the play control makes the navigator by its id).
#include <streams.h>

#include "CStandInNavigator.h"

CFactoryTemplate g_Templates[] = {
    {L"Kova Stand-in DVD Navigator", &CLSID_DVDNavigator, CStandInNavigator::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

STDAPI DllRegisterServer()
{
    return AMovieDllRegisterServer2(TRUE);
}

STDAPI DllUnregisterServer()
{
    return AMovieDllRegisterServer2(FALSE);
}
