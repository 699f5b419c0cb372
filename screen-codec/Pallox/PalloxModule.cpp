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
    SetupPin(PINDIR_INPUT, &sudInputType, L"Output"),
    SetupPin(PINDIR_OUTPUT, &sudOutputType, L"Input"),
};

const AMOVIESETUP_FILTER sudFilter = {&CLSID_TorvexEncoder, kFilterName, kMerit, 2, sudPins};

// The class id's text names the filter's entry in the compressor category.
const CategoryEntry kCategories[] = {
    {&CLSID_VideoCompressorCategory, &sudFilter, CategoryInstance::ClassId, CategoryListing::Listed},
};
} // namespace

const ModuleDesc g_FilterModule = {kCategories, ARRAYSIZE(kCategories), &LIBID_TorvexEncoderLib};

CFactoryTemplate g_Templates[] = {
    {kFilterName, &CLSID_TorvexEncoder, CScrEncodeFilter::CreateInstance, NULL, &sudFilter},
    {L"Kova Screen Capture Encoder Property Page", &CLSID_ScrEncoderPropertyPage, CScrEncoderProperties::CreateInstance,
     NULL, NULL},
    {L"About Kova Screen Capture Encoder", &CLSID_ScrEncoderAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
