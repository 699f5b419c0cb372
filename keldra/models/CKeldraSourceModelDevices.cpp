// The source model's devices: the audio and video capture devices, the video size, their
// choices and property pages.
#include "CKeldraSourceModel.h"

#include "CKeldraSourceStreamModel.h"
#include "CVxExceptionKinds.h"
#include "KeldraCaptureHelpers.h"
#include "KeldraListHelpers.h"
#include "KeldraSourceModelTexts.h"
#include "VxHResult.h"

BOOL CKeldraSourceModel::HasPropertyPage(int kind) const
{
    return HasCapturePropertyPage(m_control.Get(), kind);
}

void CKeldraSourceModel::ShowPropertyPage(int kind, HWND parent)
{
    ShowCapturePropertyPage(m_control.Get(), kind, parent);
    // Sent without comparing old and new values, so observers should read the settings again
    // rather than assume that something changed.
    NotifySourceSettingsChanged();
}

CString CKeldraSourceModel::GetAudioDeviceName() const
{
    return GetCaptureAudioDeviceName(m_control.Get());
}

CString CKeldraSourceModel::GetVideoDeviceName() const
{
    return GetCaptureVideoDeviceName(m_control.Get());
}

void CKeldraSourceModel::SetAudioDevice(const CString& name)
{
    try
    {
        SelectCaptureAudioDevice(m_control.Get(), name);
        // The target format is looked at again after each device change, because a format that
        // suited the old device need not suit the new one.
        m_streamModel->EnsureUsableTargetFormat();
    }
    catch (...)
    {
        // The device may already have been switched when a later step failed, so observers are
        // told on failure too and then the exception goes on to the caller.
        NotifyDevicesChanged();
        throw;
    }
    NotifyDevicesChanged();
}

void CKeldraSourceModel::SetVideoDevice(const CString& name)
{
    try
    {
        SelectCaptureVideoDevice(m_control.Get(), name);
        // Whenever the screen capture filter is the device its settings are reachable, so the
        // screen capture model exists for every later use and for the archive.
        if (!m_torvex && GetVideoDeviceName().CompareNoCase(ScreenCaptureMoniker) == 0)
        {
            AttachScreenCapture();
        }
        m_streamModel->EnsureUsableTargetFormat();
    }
    catch (...)
    {
        NotifyDevicesChanged();
        throw;
    }
    NotifyDevicesChanged();
}

BOOL CKeldraSourceModel::HasVideoDevice() const
{
    return !GetVideoDeviceName().IsEmpty();
}

BOOL CKeldraSourceModel::VideoDeviceHasAudio() const
{
    RefPtr<IVexoraDeviceInfo> info;
    VxCheck(m_control->get_VideoDeviceInfo(info.Receive()));
    // A null information object counts as a device without sound, not as an error.
    if (!info)
    {
        return FALSE;
    }
    VARIANT_BOOL hasAudio = VARIANT_FALSE;
    VxCheck(info->get_HasAudio(&hasAudio));
    return hasAudio != VARIANT_FALSE;
}

// Sound can come from an audio device of its own or from the selected video device, so an empty
// audio device name alone does not mean silence.
BOOL CKeldraSourceModel::IsAudioAvailable() const
{
    if (!GetAudioDeviceName().IsEmpty())
    {
        return TRUE;
    }
    // The device information exists only for a selected video device.
    return HasVideoDevice() && VideoDeviceHasAudio();
}

// Gives the size selected in the control's list, or -1, -1 when the list is empty or has no
// selection. SerializeDevices stores that pair like any other size.
CSize CKeldraSourceModel::GetVideoSize() const
{
    RefPtr<IVexoraSizeList> list;
    VxCheck(m_control->get_VideoSizes(list.Receive()));
    long count = 0;
    VxCheck(list->get_Count(&count));
    long selected = -1;
    // The selected index is asked for only if there are entries; for an empty list the starting
    // value of -1 leads to the "no size" result.
    if (count > 0)
    {
        VxCheck(list->get_SelectedIndex(&selected));
    }
    if (selected < 0)
    {
        return CSize(-1, -1);
    }
    RefPtr<IVexoraSizeEntry> entry;
    VxCheck(list->get_Item(selected, entry.Receive()));
    return GetVideoSizeEntrySize(entry.Get());
}

void CKeldraSourceModel::SetVideoSize(int width, int height)
{
    try
    {
        RefPtr<IVexoraSizeList> list;
        VxCheck(m_control->get_VideoSizes(list.Receive()));
        long index = -1;
        VxCheck(list->Find(width, height, &index));
        // A size the list does not hold is ignored without exception or broadcast, and the current
        // size stays. Loading an archive made with another device relies on this.
        if (index < 0)
        {
            return;
        }
        VxCheck(list->Select(index));
    }
    catch (const CVxException&)
    {
        NotifySourceSettingsChanged();
        throw;
    }
    NotifySourceSettingsChanged();
}

void CKeldraSourceModel::FillDevices(IVxEnumeration<CString>& choices, BOOL video)
{
    choices.RemoveAll();
    RefPtr<CKeldraSpare> spare;
    // The list is refreshed and read on a spare capture control, so filling the choices does not
    // touch the device lists of the control that may be capturing.
    m_services.GetSpare(spare);
    RefPtr<IVexoraCapture> control = spare->GetCaptureControl();
    RefPtr<IVexoraDeviceList> list;
    VxCheck(video ? control->get_VideoDevices(list.Receive()) : control->get_AudioDevices(list.Receive()));
    VxCheck(list->Refresh());
    CStringArray names;
    CStringArray friendlyNames;
    const int count = ListEntryNames(list.Get(), names, friendlyNames);
    // The "no device" entry comes first, with an empty name as its value, so three devices give
    // four choices.
    choices.Add(CString(), SourceTexts().GetString(video ? NoVideoDeviceText : NoAudioDeviceText));
    for (int i = 0; i < count; ++i)
    {
        choices.Add(names[i], friendlyNames[i]);
    }
}

void CKeldraSourceModel::FillVideoDevices(IVxEnumeration<CString>& choices)
{
    FillDevices(choices, TRUE);
}

void CKeldraSourceModel::FillAudioDevices(IVxEnumeration<CString>& choices)
{
    FillDevices(choices, FALSE);
}

void CKeldraSourceModel::FillVideoSizes(IVxEnumeration<CSize>& choices)
{
    choices.RemoveAll();
    CArray<CSize> sizes;
    // Unlike the device choices, the sizes come from the model's own control, since they depend on
    // the video device selected there.
    const int count = ListCaptureVideoSizes(m_control.Get(), sizes);
    for (int i = 0; i < count; ++i)
    {
        CString text;
        // The members of CSize are of type long, and Format takes variable arguments without
        // converting them, hence the casts to int.
        text.Format(SourceTexts().GetString(VideoSizeText), static_cast<int>(sizes[i].cx),
                    static_cast<int>(sizes[i].cy));
        choices.Add(sizes[i], text);
    }
}

// Selects the first audio device only if there is no sound at all; a video device that brings its
// own sound leaves the audio device as it is. Observers are told only when a selection was made.
void CKeldraSourceModel::EnsureAudioDevice()
{
    if (IsAudioAvailable())
    {
        return;
    }
    SelectFirstAudioCaptureDevice(m_control.Get());
    m_streamModel->EnsureUsableTargetFormat();
    NotifyDevicesChanged();
}
