// The source model's kept settings: the control's persisted values and the source archive.
#include "CKeldraSourceModel.h"

#include "CArchive.h"
#include "CKeldraRenamingTemplateModel.h"
#include "CKeldraSourceAudioPreviewCtrlModel.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CVxExceptionKinds.h"
#include "VxHResult.h"

namespace {
// The screen capture model's archive when there is no screen capture filter: its values count,
// written as zeros and skipped on load, so that what follows stays in place.
const int kScreenCaptureValueCount = 19;

// Runs a setter of the control and broadcasts the settings change whether or not it failed.
template <class Call>
void SetThenNotify(CKeldraSourceModel& model, Call call)
{
    // The result is held until after the broadcast, because VxCheck throws on failure and would
    // otherwise skip it.
    HRESULT hr = call();
    model.NotifySourceSettingsChanged();
    VxCheck(hr);
}
} // namespace

BOOL CKeldraSourceModel::GetPersistedFlagA() const
{
    VARIANT_BOOL value = VARIANT_FALSE;
    VxCheck(m_control->get_PersistedFlagA(&value));
    return value != VARIANT_FALSE;
}

void CKeldraSourceModel::SetPersistedFlagA(BOOL value)
{
    // VARIANT_TRUE is -1 while TRUE is 1, so the flag is converted instead of being passed
    // straight to the control.
    SetThenNotify(*this, [&] { return m_control->put_PersistedFlagA(VxVariantBool(value)); });
}

double CKeldraSourceModel::GetPersistedRealA() const
{
    double value = 0.0;
    VxCheck(m_control->get_PersistedRealA(&value));
    return value;
}

void CKeldraSourceModel::SetPersistedRealA(double value)
{
    SetThenNotify(*this, [&] { return m_control->put_PersistedRealA(value); });
}

BOOL CKeldraSourceModel::GetPersistedFlagB() const
{
    VARIANT_BOOL value = VARIANT_FALSE;
    VxCheck(m_control->get_PersistedFlagB(&value));
    return value != VARIANT_FALSE;
}

void CKeldraSourceModel::SetPersistedFlagB(BOOL value)
{
    SetThenNotify(*this, [&] { return m_control->put_PersistedFlagB(VxVariantBool(value)); });
}

int CKeldraSourceModel::GetPersistedTimeMs() const
{
    double seconds = 0.0;
    VxCheck(m_control->get_PersistedTime(&seconds));
    // The control keeps seconds and the model milliseconds: 1.5 s is read as 1500, with any
    // fraction of a millisecond cut off.
    return static_cast<int>(static_cast<LONGLONG>(seconds * 1000.0));
}

void CKeldraSourceModel::SetPersistedTimeMs(int milliseconds)
{
    SetThenNotify(*this, [&] { return m_control->put_PersistedTime(milliseconds * 0.001); });
}

// Stores or loads eight values in a fixed order without tags or lengths, so the writing and
// reading halves must be changed together. Flags are written as int 1 or 0 and read back into int.
void CKeldraSourceModel::SerializeDevices(CArchive& ar)
{
    if (ar.IsStoring())
    {
        const CSize size = GetVideoSize();
        ar << GetAudioDeviceName() << GetVideoDeviceName() << static_cast<int>(size.cx) << static_cast<int>(size.cy);
        ar << static_cast<int>(GetPersistedFlagA() ? 1 : 0) << GetPersistedRealA();
        ar << static_cast<int>(GetPersistedFlagB() ? 1 : 0) << GetPersistedTimeMs();
        return;
    }
    CString audioDevice;
    CString videoDevice;
    int width = 0;
    int height = 0;
    int flagA = 0;
    double realA = 0.0;
    int flagB = 0;
    int timeMs = 0;
    // Everything is read before the first setter runs, so a read that throws leaves the devices as
    // they were.
    ar >> audioDevice >> videoDevice >> width >> height >> flagA >> realA >> flagB >> timeMs;
    SetAudioDevice(audioDevice);
    SetVideoDevice(videoDevice);
    // Must follow SetVideoDevice, because the size is looked up in the list of the device then
    // selected.
    SetVideoSize(width, height);
    SetPersistedFlagA(flagA != 0);
    SetPersistedRealA(realA);
    SetPersistedFlagB(flagB != 0);
    SetPersistedTimeMs(timeMs);
    // If the control now reports another audio device than the stored one, EnsureAudioDevice looks
    // for a replacement, though only when there is no sound at all.
    if (audioDevice.Compare(GetAudioDeviceName()) != 0)
    {
        EnsureAudioDevice();
    }
}

// One routine for both directions, so the parts are read in the order they were written. The
// signature comes first, and a wrong one throws before any setting has changed.
void CKeldraSourceModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << CString(SourceArchiveSignature);
    }
    else
    {
        CString signature;
        ar >> signature;
        if (signature.Compare(SourceArchiveSignature) != 0)
        {
            throw CVxException("");
        }
    }
    SerializeDevices(ar);
    m_streamModel->Serialize(ar);
    m_audioPreviewCtrlModel->Serialize(ar);
    m_previewModel->Serialize(ar);
    // Tested only after SerializeDevices, since loading a video device can attach the screen
    // capture and so decide which branch applies.
    if (m_screenCaptureModel)
    {
        m_screenCaptureModel->Serialize(ar);
    }
    else
    {
        // The count has to match the values the screen capture model itself writes; one more or
        // less would shift the renaming settings that follow.
        for (int i = 0; i < kScreenCaptureValueCount; ++i)
        {
            int value = 0;
            if (ar.IsStoring())
            {
                ar << value;
            }
            else
            {
                ar >> value;
            }
        }
    }
    m_renamingModel->Serialize(ar);
    if (ar.IsLoading())
    {
        // A last broadcast once every part is loaded, so observers can read a consistent whole
        // after the broadcasts of the single setters.
        NotifySourceSettingsChanged();
    }
}
