// The decoder module's class-factory table and registration. Graphs that play KQEL sound find
// the decoder through its merit in the DirectShow filters category.
#include <streams.h>

#include "CAboutProperties.h"
#include "CSpeechDecoderFilter.h"
#include "CSpeechDecoderProperties.h"
#include "FilterModuleRegistration.h"
#include "KqelMediaType.h"
#include "TamrinGuids.h"

namespace {

const WCHAR kFilterName[] = L"Kova Speech Decoder";

const AMOVIESETUP_MEDIATYPE sudInputType = {&MEDIATYPE_Audio, &MEDIASUBTYPE_KQEL};
const AMOVIESETUP_MEDIATYPE sudOutputType = {&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM};

const AMOVIESETUP_PIN sudPins[] = {
    SetupPin(PINDIR_INPUT, &sudInputType),
    SetupPin(PINDIR_OUTPUT, &sudOutputType),
};

const AMOVIESETUP_FILTER sudFilter = {&CLSID_QelDecoder, kFilterName, 0x600000, 2, sudPins};

} // namespace

// The filters category alone; the module registers no type library.
const ModuleDesc g_FilterModule = {NULL, 0, NULL};

CFactoryTemplate g_Templates[] = {
    {kFilterName, &CLSID_QelDecoder, CSpeechDecoderFilter::CreateInstance, NULL, &sudFilter},
    {L"Kova Speech Decoder Property Page", &CLSID_QelDecoderPropertyPage, CSpeechDecoderProperties::CreateInstance,
     NULL, NULL},
    {L"Kova About Page", &CLSID_QelDecoderAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
