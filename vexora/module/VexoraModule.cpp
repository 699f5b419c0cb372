// The toolkit module's entry points, class-factory table and registration: its classes (the
// capture control and its property pages, the media type object, the sample target, the media information object, the convert control, the multi-stream source and target, the play control and its older class) as in-process servers
// (ThreadingModel Both), the resize processor in the toolkit's video processor category with its
// About page, the two processor categories and its embedded type library.
#include <streams.h>

#include "CAboutProperties.h"
#include "CAviFormatPage.h"
#include "CCaptureControl.h"
#include "CConvertControl.h"
#include "CMediaInfo.h"
#include "CMediaTypeObject.h"
#include "CMultiStreamSource.h"
#include "CMultiStreamTarget.h"
#include "CPlayControl.h"
#include "CResizeProcessor.h"
#include "CSampleTarget.h"
#include "CSoundDevicePage.h"
#include "FilterModuleRegistration.h"
#include "ProcessorCategories.h"
#include "VexoraCapture.h"

namespace {

const WCHAR kResizeName[] = L"Vexora Resize Processor";

const AMOVIESETUP_MEDIATYPE sudRgb24 = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB24};

const AMOVIESETUP_PIN sudResizePins[] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, const_cast<LPWSTR>(L"Output"), 1,
     &sudRgb24},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, const_cast<LPWSTR>(L"Input"), 1, &sudRgb24},
};

// Never picked by intelligent connect: the convert control inserts it by name.
const AMOVIESETUP_FILTER sudResize = {&CLSID_VexoraResize, kResizeName, MERIT_DO_NOT_USE, 2, sudResizePins};

// The class id's text names the processor's entry, as in a device moniker.
const CategoryEntry kCategories[] = {
    {&CLSID_VexoraVideoProcessorCategory, &sudResize, CategoryInstance::ClassId, CategoryListing::Listed},
};

const ModuleDesc kModule = {kCategories, ARRAYSIZE(kCategories), &LIBID_VexoraCaptureLib};

} // namespace

CFactoryTemplate g_Templates[] = {
    {L"Vexora Capture Control", &CLSID_VexoraCapture, CCaptureControl::CreateInstance, NULL, NULL},
    {L"Vexora AVI Format Page", &CLSID_VexoraFormatPage, CAviFormatPage::CreateInstance, NULL, NULL},
    {L"Vexora Sound Device Page", &CLSID_VexoraSoundDevicePage, CSoundDevicePage::CreateInstance, NULL, NULL},
    {L"Vexora Media Type", &CLSID_VexoraMediaType, CMediaTypeObject::CreateInstance, NULL, NULL},
    {L"Vexora Sample Target", &CLSID_VexoraSampleTarget, CSampleTarget::CreateInstance, NULL, NULL},
    {L"Vexora Media Information", &CLSID_VexoraMediaInfo, CMediaInfo::CreateInstance, NULL, NULL},
    {L"Vexora Convert Control", &CLSID_VexoraConvert, CConvertControl::CreateInstance, NULL, NULL},
    {L"Vexora Multi-Stream Source", &CLSID_VexoraMultiStreamSource, CMultiStreamSource::CreateInstance, NULL, NULL},
    {L"Vexora Multi-Stream Target", &CLSID_VexoraMultiStreamTarget, CMultiStreamTarget::CreateInstance, NULL, NULL},
    {L"Vexora Play Control", &CLSID_VexoraPlay, CPlayControl::CreateInstance, NULL, NULL},
    {L"Vexora Play Control (older)", &CLSID_VexoraPlayLegacy, CPlayControl::CreateLegacyInstance, NULL, NULL},
    {kResizeName, &CLSID_VexoraResize, CResizeProcessor::CreateInstance, NULL, &sudResize},
    {L"About Vexora Resize Processor", &CLSID_VexoraResizeAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

STDAPI DllRegisterServer()
{
    // The categories first, so the processor's entry goes into a category that exists.
    const HRESULT hr = GuardedCall([]() { return RegisterProcessorCategories(); });
    return FAILED(hr) ? hr : RegisterFilterModule(kModule);
}

STDAPI DllUnregisterServer()
{
    const HRESULT hrModule = UnregisterFilterModule(kModule);
    const HRESULT hrCategories = GuardedCall([]() { return UnregisterProcessorCategories(); });
    return FAILED(hrModule) ? hrModule : hrCategories;
}
