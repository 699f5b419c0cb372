// The module's class-factory table and registration (the entry points are kmm_filter_module's).
#include "TorvexPlatform.h"

#include "CScrCapFilter.h"
#include "CScrCapProperties.h"
#include "CAboutProperties.h"
#include "FilterModuleRegistration.h"
#include "ScrCapGuids.h"

namespace {

const WCHAR kFactoryName[] = L"Kova Screen Capture";
const DWORD kMerit = 0x200000;

const AMOVIESETUP_MEDIATYPE sudPinTypes = {&MEDIATYPE_Video, &GUID_NULL};

const AMOVIESETUP_PIN sudPins = SetupPin(PINDIR_OUTPUT, &sudPinTypes);

const AMOVIESETUP_FILTER sudFilter = {&CLSID_Torvex, kFactoryName, kMerit, 1, &sudPins};

// Capture graphs find the filter by its device moniker in the video input device category.
const CategoryEntry kCategories[] = {
    {&CLSID_VideoInputDeviceCategory, &sudFilter, CategoryInstance::ClassId, CategoryListing::Listed},
};

} // namespace

const ModuleDesc g_FilterModule = {kCategories, ARRAYSIZE(kCategories), &LIBID_TorvexLib};

CFactoryTemplate g_Templates[] = {
    {kFactoryName, &CLSID_Torvex, CScrCapFilter::CreateInstance, NULL, &sudFilter},
    {L"Kova Screen Capture Property Page", &CLSID_ScrCapPropertyPage, CScrCapProperties::CreateInstance, NULL, NULL},
    {L"Kova Screen Capture About Property Page", &CLSID_ScrCapAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
