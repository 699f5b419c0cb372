// The decoder module: its class factory table (the filter and the About
// page) and its registration, never in the video compressor category.
#include <streams.h>

#include "CAboutProperties.h"
#include "CScrDecodeFilter.h"
#include "FilterModuleRegistration.h"
#include "ScrKscrSubtype.h"

namespace {
const WCHAR kFilterName[] = L"Kova Screen Capture Decoder";

const AMOVIESETUP_MEDIATYPE sudInputType = {&MEDIATYPE_Video, &MEDIASUBTYPE_KSCR};
const AMOVIESETUP_MEDIATYPE sudOutputType = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB24};

const AMOVIESETUP_PIN sudPins[] = {
    SetupPin(PINDIR_INPUT, &sudInputType, L"Output"),
    SetupPin(PINDIR_OUTPUT, &sudOutputType, L"Input"),
};

const AMOVIESETUP_FILTER sudFilter = {&CLSID_TorvexDecoder, kFilterName, MERIT_PREFERRED, 2, sudPins};

// The decoder is never offered as a compressor.
const CategoryEntry kCategories[] = {
    {&CLSID_VideoCompressorCategory, &sudFilter, CategoryInstance::ClassId, CategoryListing::KeptOut},
};
} // namespace

const ModuleDesc g_FilterModule = {kCategories, ARRAYSIZE(kCategories), &LIBID_TorvexDecoderLib};

CFactoryTemplate g_Templates[] = {
    {kFilterName, &CLSID_TorvexDecoder, CScrDecodeFilter::CreateInstance, NULL, &sudFilter},
    {L"About Kova Screen Capture Decoder", &CLSID_ScrDecoderAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
