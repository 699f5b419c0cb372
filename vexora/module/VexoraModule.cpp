// The toolkit module's entry points, class-factory table and registration: its classes (the
// capture control and its property pages, the media type object, the sample target, the media information object) as in-process servers
// (ThreadingModel Both) and its embedded type library.
#include <streams.h>

#include "CAviFormatPage.h"
#include "CCaptureControl.h"
#include "CMediaInfo.h"
#include "CMediaTypeObject.h"
#include "CSampleTarget.h"
#include "CSoundDevicePage.h"
#include "FilterModuleRegistration.h"
#include "VexoraCapture.h"

CFactoryTemplate g_Templates[] = {
    {L"Vexora Capture Control", &CLSID_VexoraCapture, CCaptureControl::CreateInstance, NULL, NULL},
    {L"Vexora AVI Format Page", &CLSID_VexoraFormatPage, CAviFormatPage::CreateInstance, NULL, NULL},
    {L"Vexora Sound Device Page", &CLSID_VexoraSoundDevicePage, CSoundDevicePage::CreateInstance, NULL, NULL},
    {L"Vexora Media Type", &CLSID_VexoraMediaType, CMediaTypeObject::CreateInstance, NULL, NULL},
    {L"Vexora Sample Target", &CLSID_VexoraSampleTarget, CSampleTarget::CreateInstance, NULL, NULL},
    {L"Vexora Media Information", &CLSID_VexoraMediaInfo, CMediaInfo::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

namespace {

const ModuleDesc kModule = {NULL, 0, &LIBID_VexoraCaptureLib};

} // namespace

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
