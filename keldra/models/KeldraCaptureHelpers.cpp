/*
 * Wraps the capture control's device, compressor, renderer and size lists in calls that take and
 * return names and sizes. Each call fetches the list afresh from the control, and the selection
 * lives in the control, not here. The four local helpers receive the list as a getter, so audio
 * and video share one course of steps. Failed toolkit calls mostly leave as exceptions through
 * VxCheck; the exceptions to this are noted where they occur.
 */
#include "KeldraCaptureHelpers.h"

#include "CVxBstr.h"
#include "CVxException.h"
#include "RefPtr.h"
#include "VxHResult.h"
#include "KeldraListHelpers.h"

namespace {
// A pointer to one of the control's list properties, which lets one helper serve several lists.
typedef HRESULT (STDMETHODCALLTYPE IVexoraCapture::*ListGetter)(IVexoraDeviceList**);

RefPtr<IVexoraDeviceList> TakeList(IVexoraCapture* pControl, ListGetter getter)
{
    RefPtr<IVexoraDeviceList> list;
    VxCheck((pControl->*getter)(list.Receive()));
    return list;
}

// A device that is already selected is left alone, so asking for it again does not release and
// reopen the selection. Otherwise the old device is deselected before the list is refreshed and
// searched, and a failure after that point does not bring it back.
void SelectDevice(IVexoraCapture* pControl, ListGetter getter, const CString& name)
{
    RefPtr<IVexoraDeviceList> list = TakeList(pControl, getter);
    if (IsEntrySelectedByName(list.Get(), name))
    {
        return;
    }
    VxCheck(list->Select(-1));
    VxCheck(list->Refresh());
    SelectEntryByName(list.Get(), name);
}

// Unlike a device, a compressor is deselected first even when the same name is asked for. An empty
// name stops there and means no compressor.
void SelectCompressor(IVexoraCapture* pControl, ListGetter getter, const CString& name)
{
    RefPtr<IVexoraDeviceList> list = TakeList(pControl, getter);
    VxCheck(list->Select(-1));
    if (name.IsEmpty())
    {
        return;
    }
    VxCheck(list->Refresh());
    SelectEntryOrNone(list.Get(), name);
}

CString SelectedName(IVexoraCapture* pControl, ListGetter getter)
{
    // The temporary list reference lives until the end of the full expression, so the raw pointer
    // stays valid during the call.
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

// Tries the refreshed list in order. With three devices of which the first refuses, the second is
// selected and the third is not tried. FALSE means that the list was empty or that every device
// refused.
BOOL SelectFirstAudioCaptureDevice(IVexoraCapture* pControl)
{
    RefPtr<IVexoraDeviceList> list = TakeList(pControl, &IVexoraCapture::get_AudioDevices);
    VxCheck(list->Select(-1));
    VxCheck(list->Refresh());
    long count = 0;
    VxCheck(list->get_Count(&count));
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
    RefPtr<IVexoraDeviceList> list = TakeList(pControl, &IVexoraCapture::get_AudioRenderers);
    // The refresh comes before the reading, so that the names reflect the devices present now.
    VxCheck(list->Refresh());
    return ListEntryNames(list.Get(), names, friendlyNames);
}

CString GetCaptureAudioRendererName(IVexoraCapture* pControl)
{
    return SelectedName(pControl, &IVexoraCapture::get_AudioRenderers);
}

// Does nothing when there are no renderers or the name is not found, so the current renderer stays
// selected; only failing calls throw.
void SelectCaptureAudioRenderer(IVexoraCapture* pControl, const CString& name)
{
    RefPtr<IVexoraDeviceList> list = TakeList(pControl, &IVexoraCapture::get_AudioRenderers);
    VxCheck(list->Refresh());
    long count = 0;
    VxCheck(list->get_Count(&count));
    if (count == 0)
    {
        return;
    }
    CVxBstr wideName(name);
    // Starts at -1 so that an index left unset reads as not found.
    long index = -1;
    VxCheck(list->Find(wideName.Get(), &index));
    if (index >= 0)
    {
        VxCheck(list->Select(index));
    }
}

CSize GetVideoSizeEntrySize(IVexoraSizeEntry* pEntry)
{
    long width = 0;
    long height = 0;
    VxCheck(pEntry->get_Width(&width));
    VxCheck(pEntry->get_Height(&height));
    return CSize(width, height);
}

// The array is emptied first and filled entry by entry, so a failure part-way leaves it with the
// sizes read so far.
int ListCaptureVideoSizes(IVexoraCapture* pControl, CArray<CSize>& sizes)
{
    sizes.RemoveAll();
    RefPtr<IVexoraSizeList> list;
    VxCheck(pControl->get_VideoSizes(list.Receive()));
    long count = 0;
    VxCheck(list->get_Count(&count));
    for (long index = 0; index < count; ++index)
    {
        RefPtr<IVexoraSizeEntry> entry;
        VxCheck(list->get_Item(index, entry.Receive()));
        sizes.Add(GetVideoSizeEntrySize(entry.Get()));
    }
    return static_cast<int>(sizes.GetSize());
}

BOOL HasCapturePropertyPage(IVexoraCapture* pControl, long kind)
{
    VARIANT_BOOL has = VARIANT_FALSE;
    // A failed query counts as having no page instead of throwing, so a caller can ask about any
    // kind.
    if (FAILED(pControl->HasPropertyPage(kind, &has)))
    {
        return FALSE;
    }
    return has != VARIANT_FALSE;
}

// The two flags bracket the page: the settings flag goes off and the shown flag on before it
// opens, and both are put back in reverse order after it returns.
void ShowCapturePropertyPage(IVexoraCapture* pControl, long kind, HWND parent)
{
    try
    {
        VxCheck(pControl->put_PageSettingsFlag(VARIANT_FALSE));
        VxCheck(pControl->put_PropertyPageShown(VARIANT_TRUE));
        // Window handles carry only 32 significant bits, so the parent fits a long in a 64-bit
        // process too.
        VxCheck(pControl->ShowPropertyPage(kind, HandleToLong(parent)));
        VxCheck(pControl->put_PropertyPageShown(VARIANT_FALSE));
        VxCheck(pControl->put_PageSettingsFlag(VARIANT_TRUE));
    }
    catch (const CVxException&)
    {
        // The control must not be left believing a page is shown; the page flag stays as the
        // failure left it.
        pControl->put_PropertyPageShown(VARIANT_FALSE);
        throw;
    }
}
