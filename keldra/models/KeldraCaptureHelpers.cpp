#include "KeldraCaptureHelpers.h"

#include "CKeldraBstr.h"
#include "CVxException.h"
#include "ComPtr.h"
#include "KeldraHResult.h"
#include "KeldraListHelpers.h"

namespace {
typedef HRESULT (STDMETHODCALLTYPE IVexoraCapture::*ListGetter)(IVexoraDeviceList**);

ComPtr<IVexoraDeviceList> TakeList(IVexoraCapture* pControl, ListGetter getter)
{
    ComPtr<IVexoraDeviceList> list;
    KeldraCheck((pControl->*getter)(list.Receive()));
    return list;
}

void SelectDevice(IVexoraCapture* pControl, ListGetter getter, const CString& name)
{
    ComPtr<IVexoraDeviceList> list = TakeList(pControl, getter);
    if (IsEntrySelectedByName(list.Get(), name))
    {
        return;
    }
    KeldraCheck(list->Select(-1));
    KeldraCheck(list->Refresh());
    SelectEntryByName(list.Get(), name);
}

void SelectCompressor(IVexoraCapture* pControl, ListGetter getter, const CString& name)
{
    ComPtr<IVexoraDeviceList> list = TakeList(pControl, getter);
    KeldraCheck(list->Select(-1));
    if (name.IsEmpty())
    {
        return;
    }
    KeldraCheck(list->Refresh());
    SelectEntryOrNone(list.Get(), name);
}

CString SelectedName(IVexoraCapture* pControl, ListGetter getter)
{
    return GetSelectedEntryName(TakeList(pControl, getter).Get());
}
} // namespace

void SelectCaptureAudioDevice(IVexoraCapture* pControl, const CString& name)
{
    SelectDevice(pControl, &IVexoraCapture::get_AudioDevices, name);
}

void SelectCaptureVideoDevice(IVexoraCapture* pControl, const CString& name)
{
    SelectDevice(pControl, &IVexoraCapture::get_VideoDevices, name);
}

CString GetCaptureAudioDeviceName(IVexoraCapture* pControl)
{
    return SelectedName(pControl, &IVexoraCapture::get_AudioDevices);
}

CString GetCaptureVideoDeviceName(IVexoraCapture* pControl)
{
    return SelectedName(pControl, &IVexoraCapture::get_VideoDevices);
}

BOOL SelectFirstAudioCaptureDevice(IVexoraCapture* pControl)
{
    ComPtr<IVexoraDeviceList> list = TakeList(pControl, &IVexoraCapture::get_AudioDevices);
    KeldraCheck(list->Select(-1));
    KeldraCheck(list->Refresh());
    long count = 0;
    KeldraCheck(list->get_Count(&count));
    for (long index = 0; index < count; ++index)
    {
        // A device that refuses selection is passed over.
        if (SUCCEEDED(list->Select(index)))
        {
            return TRUE;
        }
    }
    return FALSE;
}

void SelectCaptureAudioCompressor(IVexoraCapture* pControl, const CString& name)
{
    SelectCompressor(pControl, &IVexoraCapture::get_AudioCompressors, name);
}

void SelectCaptureVideoCompressor(IVexoraCapture* pControl, const CString& name)
{
    SelectCompressor(pControl, &IVexoraCapture::get_VideoCompressors, name);
}

CString GetCaptureAudioCompressorName(IVexoraCapture* pControl)
{
    return SelectedName(pControl, &IVexoraCapture::get_AudioCompressors);
}

CString GetCaptureVideoCompressorName(IVexoraCapture* pControl)
{
    return SelectedName(pControl, &IVexoraCapture::get_VideoCompressors);
}

CString GetCaptureVideoCompressorFriendlyName(IVexoraCapture* pControl)
{
    return GetSelectedEntryFriendlyName(TakeList(pControl, &IVexoraCapture::get_VideoCompressors).Get());
}

int ListCaptureAudioRenderers(IVexoraCapture* pControl, CStringArray& names, CStringArray& friendlyNames)
{
    ComPtr<IVexoraDeviceList> list = TakeList(pControl, &IVexoraCapture::get_AudioRenderers);
    KeldraCheck(list->Refresh());
    return ListEntryNames(list.Get(), names, friendlyNames);
}

CString GetCaptureAudioRendererName(IVexoraCapture* pControl)
{
    return SelectedName(pControl, &IVexoraCapture::get_AudioRenderers);
}

void SelectCaptureAudioRenderer(IVexoraCapture* pControl, const CString& name)
{
    ComPtr<IVexoraDeviceList> list = TakeList(pControl, &IVexoraCapture::get_AudioRenderers);
    KeldraCheck(list->Refresh());
    long count = 0;
    KeldraCheck(list->get_Count(&count));
    if (count == 0)
    {
        return;
    }
    CKeldraBstr wideName(name);
    long index = -1;
    KeldraCheck(list->Find(wideName.Get(), &index));
    if (index >= 0)
    {
        KeldraCheck(list->Select(index));
    }
}

CSize GetVideoSizeEntrySize(IVexoraSizeEntry* pEntry)
{
    long width = 0;
    long height = 0;
    KeldraCheck(pEntry->get_Width(&width));
    KeldraCheck(pEntry->get_Height(&height));
    return CSize(width, height);
}

int ListCaptureVideoSizes(IVexoraCapture* pControl, CArray<CSize>& sizes)
{
    sizes.RemoveAll();
    ComPtr<IVexoraSizeList> list;
    KeldraCheck(pControl->get_VideoSizes(list.Receive()));
    long count = 0;
    KeldraCheck(list->get_Count(&count));
    for (long index = 0; index < count; ++index)
    {
        ComPtr<IVexoraSizeEntry> entry;
        KeldraCheck(list->get_Item(index, entry.Receive()));
        sizes.Add(GetVideoSizeEntrySize(entry.Get()));
    }
    return static_cast<int>(sizes.GetSize());
}

BOOL HasCapturePropertyPage(IVexoraCapture* pControl, long kind)
{
    VARIANT_BOOL has = VARIANT_FALSE;
    if (FAILED(pControl->HasPropertyPage(kind, &has)))
    {
        return FALSE;
    }
    return has != VARIANT_FALSE;
}

void ShowCapturePropertyPage(IVexoraCapture* pControl, long kind, HWND parent)
{
    try
    {
        KeldraCheck(pControl->put_PageSettingsFlag(VARIANT_FALSE));
        KeldraCheck(pControl->put_PropertyPageShown(VARIANT_TRUE));
        KeldraCheck(pControl->ShowPropertyPage(kind, HandleToLong(parent)));
        KeldraCheck(pControl->put_PropertyPageShown(VARIANT_FALSE));
        KeldraCheck(pControl->put_PageSettingsFlag(VARIANT_TRUE));
    }
    catch (const CVxException&)
    {
        // The control must not be left believing a page is shown; the page flag stays as the
        // failure left it.
        pControl->put_PropertyPageShown(VARIANT_FALSE);
        throw;
    }
}
