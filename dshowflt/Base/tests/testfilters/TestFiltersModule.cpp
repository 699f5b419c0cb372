// The test filter module: a COM server with the test source, both test transforms, the test
// sink and the About page, registered like every filter module of the family.
#include <streams.h>

#include "CAboutProperties.h"
#include "CTestCopyTransform.h"
#include "CTestDynamicTransform.h"
#include "CTestSink.h"
#include "CTestSource.h"
#include "FilterModuleRegistration.h"
#include "TestIds.h"

namespace {

const AMOVIESETUP_MEDIATYPE sudVideo = {&MEDIATYPE_Video, &MEDIASUBTYPE_NULL};

const AMOVIESETUP_PIN sudSourcePins[] = {
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, NULL, 1, &sudVideo},
};

const AMOVIESETUP_FILTER sudSource = {&CLSID_TestSource, L"Kova Test Source", 0x200000, 1, sudSourcePins};

const AMOVIESETUP_PIN sudSinkPins[] = {
    {const_cast<LPWSTR>(L"Input"), TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, NULL, 1, &sudVideo},
};

const AMOVIESETUP_FILTER sudSink = {&CLSID_TestSink, L"Kova Test Sink", MERIT_DO_NOT_USE, 1, sudSinkPins};

const ModuleDesc kModule = {NULL, 0, &LIBID_KovaTestFiltersLib};

} // namespace

CFactoryTemplate g_Templates[] = {
    {L"Kova Test Source", &CLSID_TestSource, CTestSource::CreateInstance, NULL, &sudSource},
    {L"Kova Test Dynamic Transform", &CLSID_TestDynamicTransform, CTestDynamicTransform::CreateInstance, NULL, NULL},
    {L"Kova Test Copy Transform", &CLSID_TestCopyTransform, CTestCopyTransform::CreateInstance, NULL, NULL},
    {L"Kova Test Sink", &CLSID_TestSink, CTestSink::CreateInstance, NULL, &sudSink},
    {L"Kova About Page", &CLSID_TestAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pv)
{
    return DllEntryPoint(hInstance, dwReason, pv);
}

STDAPI DllRegisterServer()
{
    return RegisterFilterModule(kModule);
}

STDAPI DllUnregisterServer()
{
    return UnregisterFilterModule(kModule);
}
