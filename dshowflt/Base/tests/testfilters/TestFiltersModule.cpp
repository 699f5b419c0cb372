// The base test module: a COM server with both test transforms and the test sink, built on the
// base classes alone and registered with AMovieDllRegisterServer2.
#include <streams.h>

#include "CTestCopyTransform.h"
#include "CTestDynamicTransform.h"
#include "CTestSink.h"
#include "TestIds.h"

namespace {

const AMOVIESETUP_MEDIATYPE sudRgb24 = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB24};
// MEDIASUBTYPE_NULL registers the pin for video of any subtype.
const AMOVIESETUP_MEDIATYPE sudVideo = {&MEDIATYPE_Video, &MEDIASUBTYPE_NULL};

// The four flags are rendered, output, zero instances allowed and many instances allowed; here
// only the second pin sets one, as the output.
const AMOVIESETUP_PIN sudCopyPins[] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, NULL, 1, &sudRgb24},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, NULL, 1, &sudRgb24},
};

const AMOVIESETUP_FILTER sudCopy = {&CLSID_TestCopyTransform, L"Kova Test Copy Transform", 0x200000, 2, sudCopyPins};

const AMOVIESETUP_PIN sudSinkPins[] = {
    {const_cast<LPWSTR>(L"Input"), TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, NULL, 1, &sudVideo},
};

// MERIT_DO_NOT_USE keeps the graph builder from picking the sink by itself when it renders a
// stream.
const AMOVIESETUP_FILTER sudSink = {&CLSID_TestSink, L"Kova Test Sink", MERIT_DO_NOT_USE, 1, sudSinkPins};

} // namespace

// The base classes' class factory and registration code look up these two globals by name. The
// dynamic transform has no setup data, so it is registered as a COM class but not listed as a
// filter.
CFactoryTemplate g_Templates[] = {
    {L"Kova Test Copy Transform", &CLSID_TestCopyTransform, CTestCopyTransform::CreateInstance, NULL, &sudCopy},
    {L"Kova Test Dynamic Transform", &CLSID_TestDynamicTransform, CTestDynamicTransform::CreateInstance, NULL, NULL},
    {L"Kova Test Sink", &CLSID_TestSink, CTestSink::CreateInstance, NULL, &sudSink},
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
