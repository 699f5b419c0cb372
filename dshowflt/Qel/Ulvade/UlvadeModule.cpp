// The encoder module's class-factory table and registration. Besides the
// DirectShow filters category, the encoder is listed in the audio compressor category so that
// capture and conversion graphs offer it as an audio compressor.
#include <streams.h>

#include "CAboutProperties.h"
#include "CSpeechEncoderFilter.h"
#include "CSpeechEncoderProperties.h"
#include "EncoderOptionsKey.h"
#include "FilterModuleRegistration.h"
#include "KqelMediaType.h"
#include "UlvadeGuids.h"

namespace {

const WCHAR kFilterName[] = L"Kova Speech Encoder";
const DWORD kMerit = 0x200000;

const AMOVIESETUP_MEDIATYPE sudInputType = {&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM};
const AMOVIESETUP_MEDIATYPE sudOutputType = {&MEDIATYPE_Audio, &MEDIASUBTYPE_KQEL};

const AMOVIESETUP_PIN sudPins[] = {
    SetupPin(PINDIR_INPUT, &sudInputType),
    SetupPin(PINDIR_OUTPUT, &sudOutputType),
};

const AMOVIESETUP_FILTER sudFilter = {&CLSID_QelEncoder, kFilterName, kMerit, 2, sudPins};

// Listed by its name, with its pins, among the audio compressors; no type library registered.
const CategoryEntry kCategories[] = {
    {&CLSID_AudioCompressorCategory, &sudFilter, CategoryInstance::FilterName, CategoryListing::ListedWithPins},
};

} // namespace

// The stored encoder options go with the module.
const ModuleDesc g_FilterModule = {kCategories, ARRAYSIZE(kCategories), NULL, DeleteEncoderOptionsKey};

CFactoryTemplate g_Templates[] = {
    {kFilterName, &CLSID_QelEncoder, CSpeechEncoderFilter::CreateInstance, NULL, &sudFilter},
    {L"Kova Speech Encoder Property Page", &CLSID_QelEncoderPropertyPage, CSpeechEncoderProperties::CreateInstance,
     NULL, NULL},
    {L"Kova About Page", &CLSID_QelEncoderAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
