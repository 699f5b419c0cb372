// The filter-common test module: the common test source and the About page, registered through
// RegisterFilterModule with an entry of each kind and the module's type library.
#include <streams.h>

#include "CAboutProperties.h"
#include "CTestCommonSource.h"
#include "CommonTestIds.h"
#include "FilterModuleRegistration.h"

namespace {

const AMOVIESETUP_MEDIATYPE sudVideo = {&MEDIATYPE_Video, &MEDIASUBTYPE_NULL};

const AMOVIESETUP_PIN sudSourcePins[] = {SetupPin(PINDIR_OUTPUT, &sudVideo)};

const AMOVIESETUP_FILTER sudSource = {&CLSID_TestCommonSource, L"Kova Test Source", 0x200000, 1, sudSourcePins};

const CategoryEntry kCategories[] = {
    {&CLSID_TestListedCategory, &sudSource, CategoryInstance::ClassId, CategoryListing::Listed},
    {&CLSID_TestPinsCategory, &sudSource, CategoryInstance::FilterName, CategoryListing::ListedWithPins},
    {&CLSID_TestKeptOutCategory, &sudSource, CategoryInstance::ClassId, CategoryListing::KeptOut},
};

} // namespace

const ModuleDesc g_FilterModule = {kCategories, ARRAYSIZE(kCategories), &LIBID_KovaTestFiltersLib};

CFactoryTemplate g_Templates[] = {
    {L"Kova Test Source", &CLSID_TestCommonSource, CTestCommonSource::CreateInstance, NULL, &sudSource},
    {L"Kova About Page", &CLSID_TestAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
