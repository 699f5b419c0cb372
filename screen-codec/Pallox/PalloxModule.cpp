// The encoder module: its class factory table (the filter, the settings page
// and the About page), and its registration, also in the video compressor
// category.
#include <streams.h>

#include "CAboutProperties.h"
#include "CScrEncodeFilter.h"
#include "CScrEncoderProperties.h"
#include "FilterModuleRegistration.h"
#include "ScrKscrSubtype.h"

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

// The class id's text names the filter's entry in the compressor category.
const CategoryEntry kCategories[] = {
    {&CLSID_VideoCompressorCategory, &sudFilter, CategoryInstance::ClassId, CategoryListing::Listed},
};

const ModuleDesc kModule = {kCategories, ARRAYSIZE(kCategories), &LIBID_TorvexEncoderLib};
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
    return RegisterFilterModule(kModule);
}

STDAPI DllUnregisterServer()
{
    return UnregisterFilterModule(kModule);
}
