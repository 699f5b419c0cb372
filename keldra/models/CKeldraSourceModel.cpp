#include "CKeldraSourceModel.h"

#include <cstring>

#include "CArchive.h"
#include "CVxBstr.h"
#include "CKeldraAudioAdvancedOptionsProxy.h"
#include "CKeldraAudioCompressorsOptionsProxy.h"
#include "CKeldraAudioDeviceOptionsProxy.h"
#include "CKeldraAudioRenderersOptionsProxy.h"
#include "CKeldraCaptureCompletedMessage.h"
#include "CKeldraCaptureErrorMessage.h"
#include "CKeldraCursorOptionProxy.h"
#include "CKeldraCustomCursorsOptionsProxy.h"
#include "CKeldraFilterOnAreaChangedOptionsProxy.h"
#include "CKeldraFilterOnCloseOptionsProxy.h"
#include "CKeldraFilterOnMinimizeOptionsProxy.h"
#include "CKeldraFilterWindowCaptureOptionsProxy.h"
#include "CKeldraMasterStreamOptionsProxy.h"
#include "CKeldraNotificationTargetWnd.h"
#include "CKeldraPreviewTapsOptionsProxy.h"
#include "CKeldraPreviewZoomOptionsProxy.h"
#include "CKeldraStreamModeOptionsProxy.h"
#include "CKeldraVideoCompressorsOptionsProxy.h"
#include "CKeldraVideoDeviceOptionsProxy.h"
#include "CKeldraVideoSizeOptionsProxy.h"
#include "CKeldraRenamingTemplateModel.h"
#include "CKeldraSourceAudioPreviewCtrlModel.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraStateDepository.h"
#include "CKeldraTargetFileChangedMessage.h"
#include "CVxExceptionKinds.h"
#include "CVxStringDepository.h"
#include "KeldraCaptureHelpers.h"
#include "KeldraCaptureRules.h"
#include "VxHResult.h"
#include "KeldraListHelpers.h"
#include "KeldraMessageIds.h"

const char CKeldraSourceModel::SourceArchiveSignature[] = "Vexora CAPTURING SOURCE";
const char CKeldraSourceModel::ScreenCaptureMoniker[] =
    "@device:sw:{860BB310-5D01-11D0-BD3B-00A0C911CE86}\\{E2B7DBE0-38C5-11D5-91F6-00104BDB8FF9}";

namespace {
enum SourceText
{
    NoVideoDeviceText = 0,
    NoAudioDeviceText = 1,
    VideoSizeText = 2,
    DefaultRendererText = 3,
    FirstTapText = 4,
    AudioInputsText = 7,
    LibraryText = 8,
    ScreenCaptureText = 9
};

const CVxStringDepository& SourceTexts()
{
    static const CVxStringDepository texts{{NoVideoDeviceText, "<None>"},
                                           {NoAudioDeviceText, "<None>"},
                                           {VideoSizeText, "(%d X %d)"},
                                           {DefaultRendererText, "Default"},
                                           {FirstTapText, "Input"},
                                           {FirstTapText + 1, "Input & Effects"},
                                           {FirstTapText + 2, "Output"},
                                           {AudioInputsText, "audio inputs"},
                                           {LibraryText, "multimedia library"},
                                           {ScreenCaptureText, "Screen capture filter"}};
    return texts;
}

// The screen capture model's archive when there is no screen capture filter: its values count,
// written as zeros and skipped on load, so that what follows stays in place.
const int kScreenCaptureValueCount = 19;
// The capture control's stop notice for a failed capture.
const int kCaptureSucceeded = 1;
// The video source the screen capture filter is.
const long kVideoSourceIndex = 1;

BOOL g_notificationsEnabled = TRUE;
HWND g_previewWindow = NULL;

// A proxy asked for before it exists.
template <class Proxy>
SmartPtr<Proxy> Present(const SmartPtr<Proxy>& proxy)
{
    if (!proxy)
    {
        throw CVxExtensionNotInitializedException("");
    }
    return proxy;
}

template <class Proxy>
SmartPtr<Proxy> MakeProxy(CKeldraSourceModel* pModel)
{
    return SmartPtr<Proxy>(new Proxy(pModel));
}

// Runs a setter of the control and broadcasts the settings change whether or not it failed.
template <class Call>
void SetThenNotify(CKeldraSourceModel& model, Call call)
{
    HRESULT hr = call();
    model.NotifySourceSettingsChanged();
    VxCheck(hr);
}
} // namespace

CKeldraSourceModel::CKeldraSourceModel(IKeldraAppServices& services, IVexoraCapture* pControl)
    : m_services(services), m_pNotificationWnd(NULL), m_control(pControl), m_captureAreaSaved(FALSE)
{
    if (!m_control && FAILED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(m_control.Receive()))))
    {
        throw CVxNoInterfaceException(SourceTexts().GetString(LibraryText));
    }
    VxCheck(m_control->put_PageSettingsFlag(VARIANT_FALSE));
    m_streamModel = SmartPtr<CKeldraSourceStreamModel>(new CKeldraSourceStreamModel(this));
    m_audioPreviewCtrlModel =
        SmartPtr<CKeldraSourceAudioPreviewCtrlModel>(new CKeldraSourceAudioPreviewCtrlModel(this));
    m_previewModel = SmartPtr<CKeldraSourcePreviewModel>(new CKeldraSourcePreviewModel(this));
    m_renamingModel = SmartPtr<CKeldraRenamingTemplateModel>(new CKeldraRenamingTemplateModel());
    m_videoDeviceProxy = MakeProxy<CKeldraVideoDeviceOptionsProxy>(this);
    m_audioDeviceProxy = MakeProxy<CKeldraAudioDeviceOptionsProxy>(this);
    m_videoSizeProxy = MakeProxy<CKeldraVideoSizeOptionsProxy>(this);
    m_audioCompressorsProxy = MakeProxy<CKeldraAudioCompressorsOptionsProxy>(this);
    m_videoCompressorsProxy = MakeProxy<CKeldraVideoCompressorsOptionsProxy>(this);
    m_previewZoomProxy = MakeProxy<CKeldraPreviewZoomOptionsProxy>(this);
    m_previewTapsProxy = MakeProxy<CKeldraPreviewTapsOptionsProxy>(this);
    m_audioRenderersProxy = MakeProxy<CKeldraAudioRenderersOptionsProxy>(this);
    m_masterStreamProxy = MakeProxy<CKeldraMasterStreamOptionsProxy>(this);
    m_streamModeProxy = MakeProxy<CKeldraStreamModeOptionsProxy>(this);
    m_audioAdvancedProxy = MakeProxy<CKeldraAudioAdvancedOptionsProxy>(this);
    ObserveBy(m_videoDeviceProxy, m_audioDeviceProxy, m_videoSizeProxy, m_audioCompressorsProxy,
              m_videoCompressorsProxy, m_previewZoomProxy, m_previewTapsProxy, m_audioRenderersProxy,
              m_masterStreamProxy, m_streamModeProxy, m_audioAdvancedProxy);
    m_streamModel->ResetToDefaults();
    AfterCaptureStopped();
}

// The proxies stop observing and lose their pointer back first, since a dialog may keep one;
// the members then go in the reverse of their declaration: the filter's interface, the control,
// the sub-models, then the proxies from the cursor option back to the video device.
CKeldraSourceModel::~CKeldraSourceModel()
{
    UnlinkProxies(m_videoDeviceProxy, m_audioDeviceProxy, m_videoSizeProxy, m_videoCompressorsProxy,
                  m_audioCompressorsProxy, m_previewZoomProxy, m_previewTapsProxy, m_audioRenderersProxy,
                  m_masterStreamProxy, m_streamModeProxy, m_windowCaptureProxy, m_onCloseProxy, m_onMinimizeProxy,
                  m_onAreaChangedProxy, m_audioAdvancedProxy, m_customCursorsProxy, m_cursorOptionProxy);
}

template <class... Proxies>
void CKeldraSourceModel::ObserveBy(const SmartPtr<Proxies>&... proxies)
{
    (AddObserver(static_cast<CVxObserverDispatcher*>(proxies.Get())), ...);
}

template <class... Proxies>
void CKeldraSourceModel::UnlinkProxies(const SmartPtr<Proxies>&... proxies)
{
    auto unlink = [this](auto* pProxy) {
        if (pProxy)
        {
            RemoveObserver(static_cast<CVxObserverDispatcher*>(pProxy));
            pProxy->DetachModel();
        }
    };
    (unlink(proxies.Get()), ...);
}

void CKeldraSourceModel::EnableNotifications(BOOL enable)
{
    g_notificationsEnabled = enable;
}

void CKeldraSourceModel::SetPreviewWindow(HWND window)
{
    g_previewWindow = window;
}

HWND CKeldraSourceModel::GetPreviewWindow()
{
    return g_previewWindow;
}

SmartPtr<CKeldraSourceStreamModel> CKeldraSourceModel::GetStreamModel() const
{
    return m_streamModel;
}

SmartPtr<CKeldraSourcePreviewModel> CKeldraSourceModel::GetPreviewModel() const
{
    return m_previewModel;
}

SmartPtr<CKeldraSourceScreenCaptureModel> CKeldraSourceModel::GetScreenCaptureModel() const
{
    return m_screenCaptureModel;
}

SmartPtr<CKeldraRenamingTemplateModel> CKeldraSourceModel::GetRenamingModel() const
{
    return m_renamingModel;
}

SmartPtr<CKeldraAudioDeviceOptionsProxy> CKeldraSourceModel::GetAudioDeviceOptionsProxy() const
{
    return Present(m_audioDeviceProxy);
}

SmartPtr<CKeldraVideoCompressorsOptionsProxy> CKeldraSourceModel::GetVideoCompressorsOptionsProxy() const
{
    return Present(m_videoCompressorsProxy);
}

SmartPtr<CKeldraAudioCompressorsOptionsProxy> CKeldraSourceModel::GetAudioCompressorsOptionsProxy() const
{
    return Present(m_audioCompressorsProxy);
}

SmartPtr<CKeldraStreamModeOptionsProxy> CKeldraSourceModel::GetStreamModeOptionsProxy() const
{
    return Present(m_streamModeProxy);
}

SmartPtr<CKeldraFilterWindowCaptureOptionsProxy> CKeldraSourceModel::GetFilterWindowCaptureOptionsProxy() const
{
    return Present(m_windowCaptureProxy);
}

SmartPtr<CKeldraFilterOnCloseOptionsProxy> CKeldraSourceModel::GetFilterOnCloseOptionsProxy() const
{
    return Present(m_onCloseProxy);
}

SmartPtr<CKeldraFilterOnMinimizeOptionsProxy> CKeldraSourceModel::GetFilterOnMinimizeOptionsProxy() const
{
    return Present(m_onMinimizeProxy);
}

SmartPtr<CKeldraFilterOnAreaChangedOptionsProxy> CKeldraSourceModel::GetFilterOnAreaChangedOptionsProxy() const
{
    return Present(m_onAreaChangedProxy);
}

SmartPtr<CKeldraAudioAdvancedOptionsProxy> CKeldraSourceModel::GetAudioAdvancedOptionsProxy() const
{
    return Present(m_audioAdvancedProxy);
}

SmartPtr<CKeldraCustomCursorsOptionsProxy> CKeldraSourceModel::GetCustomCursorsOptionsProxy() const
{
    return Present(m_customCursorsProxy);
}

SmartPtr<CKeldraCursorOptionProxy> CKeldraSourceModel::GetCursorOptionProxy() const
{
    return Present(m_cursorOptionProxy);
}

ComPtr<ITorvex> CKeldraSourceModel::GetTorvex() const
{
    if (!m_torvex)
    {
        throw CVxNoInterfaceException(SourceTexts().GetString(ScreenCaptureText));
    }
    return m_torvex;
}

void CKeldraSourceModel::Broadcast(stingray::foundation::IMessage* message)
{
    if (g_notificationsEnabled)
    {
        UpdateAllObservers(nullptr, message);
    }
}

void CKeldraSourceModel::BroadcastTypeID(unsigned int typeId)
{
    CVxMessage message(typeId);
    Broadcast(&message);
}

void CKeldraSourceModel::NotifyDevicesChanged()
{
    BroadcastTypeID(SourceDevicesChangedMessageId);
}

void CKeldraSourceModel::NotifySourceSettingsChanged()
{
    BroadcastTypeID(SourceSettingsChangedMessageId);
}

void CKeldraSourceModel::NotifyTargetFormatChanged()
{
    BroadcastTypeID(TargetFormatChangedMessageId);
}

void CKeldraSourceModel::NotifyAudioRendererChanged()
{
    BroadcastTypeID(AudioRendererChangedMessageId);
}

void CKeldraSourceModel::NotifyPreviewSettingsChanged()
{
    BroadcastTypeID(PreviewSettingsChangedMessageId);
}

void CKeldraSourceModel::NotifyCaptureStateChanged()
{
    BroadcastTypeID(CaptureStateChangedMessageId);
}

void CKeldraSourceModel::NotifyPreviewChanged()
{
    BroadcastTypeID(PreviewChangedMessageId);
}

void CKeldraSourceModel::NotifyCaptureStarted()
{
    BroadcastTypeID(CaptureStartedMessageId);
}

void CKeldraSourceModel::NotifyCaptureStateNotified()
{
    BroadcastTypeID(CaptureStateNotifiedMessageId);
}

void CKeldraSourceModel::NotifyCaptureProgress()
{
    BroadcastTypeID(CaptureProgressMessageId);
}

void CKeldraSourceModel::NotifyPreviewStreamsChanged()
{
    BroadcastTypeID(PreviewStreamsChangedMessageId);
}

void CKeldraSourceModel::NotifyCaptureModeChanged()
{
    BroadcastTypeID(CaptureModeChangedMessageId);
}

void CKeldraSourceModel::NotifyFilterWindowOptionsChanged()
{
    BroadcastTypeID(FilterWindowOptionsChangedMessageId);
}

void CKeldraSourceModel::NotifyFilterAreaChanged()
{
    BroadcastTypeID(FilterAreaChangedMessageId);
}

void CKeldraSourceModel::NotifyFilterCaptureSourceChanged()
{
    BroadcastTypeID(FilterCaptureSourceChangedMessageId);
}

void CKeldraSourceModel::NotifyTargetFileChanged(const CString& file)
{
    CKeldraTargetFileChangedMessage message(TargetFileChangedMessageId, file);
    Broadcast(&message);
}

int CKeldraSourceModel::GetCaptureState() const
{
    long state = NotReady;
    VxCheck(m_control->get_State(&state));
    return state;
}

int CKeldraSourceModel::GetCapturedFrameCount() const
{
    long frames = 0;
    VxCheck(m_control->get_CapturedFrames(&frames));
    return frames;
}

int CKeldraSourceModel::GetDroppedFrameCount() const
{
    long frames = 0;
    VxCheck(m_control->get_DroppedFrames(&frames));
    return frames;
}

LONGLONG CKeldraSourceModel::GetCaptureDurationMs() const
{
    double seconds = 0.0;
    VxCheck(m_control->get_Duration(&seconds));
    return static_cast<LONGLONG>(seconds * 1000.0);
}

int CKeldraSourceModel::GetCaptureRate() const
{
    return KeldraCaptureRate(GetCapturedFrameCount(), GetCaptureDurationMs());
}

int CKeldraSourceModel::GetCaptureResult() const
{
    long result = 0;
    VxCheck(m_control->get_CaptureResult(&result));
    return result;
}

BOOL CKeldraSourceModel::CanCaptureInMode(int mode) const
{
    VARIANT_BOOL can = VARIANT_FALSE;
    VxCheck(m_control->CanCaptureInMode(mode, &can));
    return can != VARIANT_FALSE;
}

void CKeldraSourceModel::SetFrameDelay(double seconds)
{
    VxCheck(m_control->put_FrameDelay(seconds));
    NotifySourceSettingsChanged();
}

BOOL CKeldraSourceModel::GetPersistedFlagA() const
{
    VARIANT_BOOL value = VARIANT_FALSE;
    VxCheck(m_control->get_PersistedFlagA(&value));
    return value != VARIANT_FALSE;
}

void CKeldraSourceModel::SetPersistedFlagA(BOOL value)
{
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
    return static_cast<int>(static_cast<LONGLONG>(seconds * 1000.0));
}

void CKeldraSourceModel::SetPersistedTimeMs(int milliseconds)
{
    SetThenNotify(*this, [&] { return m_control->put_PersistedTime(milliseconds * 0.001); });
}

BOOL CKeldraSourceModel::HasPropertyPage(int kind) const
{
    return HasCapturePropertyPage(m_control.Get(), kind);
}

void CKeldraSourceModel::ShowPropertyPage(int kind, HWND parent)
{
    ShowCapturePropertyPage(m_control.Get(), kind, parent);
    NotifySourceSettingsChanged();
}

void CKeldraSourceModel::SetNotificationTarget(UINT message, HWND window)
{
    VxCheck(m_control->SetNotificationTarget(HandleToLong(window), static_cast<long>(message)));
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
        m_streamModel->EnsureUsableTargetFormat();
    }
    catch (...)
    {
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
    ComPtr<IVexoraDeviceInfo> info;
    VxCheck(m_control->get_VideoDeviceInfo(info.Receive()));
    if (!info)
    {
        return FALSE;
    }
    VARIANT_BOOL hasAudio = VARIANT_FALSE;
    VxCheck(info->get_HasAudio(&hasAudio));
    return hasAudio != VARIANT_FALSE;
}

BOOL CKeldraSourceModel::IsAudioAvailable() const
{
    if (!GetAudioDeviceName().IsEmpty())
    {
        return TRUE;
    }
    // The device information exists only for a selected video device.
    return HasVideoDevice() && VideoDeviceHasAudio();
}

CSize CKeldraSourceModel::GetVideoSize() const
{
    ComPtr<IVexoraSizeList> list;
    VxCheck(m_control->get_VideoSizes(list.Receive()));
    long count = 0;
    VxCheck(list->get_Count(&count));
    long selected = -1;
    if (count > 0)
    {
        VxCheck(list->get_SelectedIndex(&selected));
    }
    if (selected < 0)
    {
        return CSize(-1, -1);
    }
    ComPtr<IVexoraSizeEntry> entry;
    VxCheck(list->get_Item(selected, entry.Receive()));
    return GetVideoSizeEntrySize(entry.Get());
}

void CKeldraSourceModel::SetVideoSize(int width, int height)
{
    try
    {
        ComPtr<IVexoraSizeList> list;
        VxCheck(m_control->get_VideoSizes(list.Receive()));
        long index = -1;
        VxCheck(list->Find(width, height, &index));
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
    SmartPtr<CKeldraSpare> spare;
    m_services.GetSpare(spare);
    ComPtr<IVexoraCapture> control = spare->GetCaptureControl();
    ComPtr<IVexoraDeviceList> list;
    VxCheck(video ? control->get_VideoDevices(list.Receive()) : control->get_AudioDevices(list.Receive()));
    VxCheck(list->Refresh());
    CStringArray names;
    CStringArray friendlyNames;
    const int count = ListEntryNames(list.Get(), names, friendlyNames);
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
    const int count = ListCaptureVideoSizes(m_control.Get(), sizes);
    for (int i = 0; i < count; ++i)
    {
        CString text;
        text.Format(SourceTexts().GetString(VideoSizeText), static_cast<int>(sizes[i].cx),
                    static_cast<int>(sizes[i].cy));
        choices.Add(sizes[i], text);
    }
}

void CKeldraSourceModel::FillAudioRenderers(IVxEnumeration<CString>& choices)
{
    choices.RemoveAll();
    if (!IsAudioAvailable())
    {
        return;
    }
    SmartPtr<CKeldraSpare> spare;
    m_services.GetSpare(spare);
    CStringArray names;
    CStringArray friendlyNames;
    const int count = ListCaptureAudioRenderers(spare->GetCaptureControl().Get(), names, friendlyNames);
    choices.Add(CString(), SourceTexts().GetString(DefaultRendererText));
    for (int i = 0; i < count; ++i)
    {
        choices.Add(names[i], friendlyNames[i]);
    }
}

void CKeldraSourceModel::FillPreviewTaps(IVxEnumeration<long>& choices)
{
    choices.RemoveAll();
    const BOOL video = HasVideoDevice();
    const BOOL audio = IsAudioAvailable();
    if (!video && !audio)
    {
        return;
    }
    const long streamChoice = video && audio ? 0 : (video ? 1 : 2);
    for (long tap = 0; tap < 3; ++tap)
    {
        VARIANT_BOOL available = VARIANT_FALSE;
        VxCheck(m_control->IsTapAvailable(streamChoice, tap, &available));
        if (available != VARIANT_FALSE)
        {
            choices.Add(tap, SourceTexts().GetString(FirstTapText + static_cast<int>(tap)));
        }
    }
}

void CKeldraSourceModel::PrepareCapture(int mode)
{
    try
    {
        if (!CanCaptureInMode(mode))
        {
            throw CVxException("");
        }
        VxCheck(m_control->Prepare(mode));
        NotifyCaptureStateChanged();
    }
    catch (...)
    {
        StopCapture();
        throw;
    }
}

void CKeldraSourceModel::StartCapture(int mode)
{
    try
    {
        if (GetCaptureState() != Preparing)
        {
            throw CVxException("");
        }
        NotifyCaptureStarted();
        VxCheck(m_control->Start(mode));
        NotifyCaptureStateChanged();
        if (KeldraIsManualStartMode(mode))
        {
            CaptureNextFrame();
        }
    }
    catch (...)
    {
        StopCapture();
        throw;
    }
}

void CKeldraSourceModel::StopCapture()
{
    try
    {
        VxCheck(m_control->Stop());
        AfterCaptureStopped();
        NotifyCaptureStateChanged();
    }
    catch (const CVxException&)
    {
        // A failed stop still cleans up and tells the observers; only that second run may throw.
        AfterCaptureStopped();
        NotifyCaptureStateChanged();
    }
}

template <class Operation>
void CKeldraSourceModel::RunThenNotifyState(Operation operation)
{
    try
    {
        operation();
    }
    catch (const CVxException&)
    {
        // Pause, resume and one frame fail quietly: the state broadcast tells what happened.
    }
    NotifyCaptureStateChanged();
}

void CKeldraSourceModel::PauseCapture()
{
    RunThenNotifyState([&] { VxCheck(m_control->Pause()); });
}

void CKeldraSourceModel::ResumeCapture()
{
    RunThenNotifyState([&] { VxCheck(m_control->Resume()); });
}

void CKeldraSourceModel::CaptureNextFrame()
{
    RunThenNotifyState([&] {
        if (GetCaptureState() == Capturing)
        {
            VxCheck(m_control->CaptureOneFrame());
        }
    });
}

void CKeldraSourceModel::AfterCaptureStopped()
{
    const BOOL previewOn = m_previewModel->IsPreviewOn();
    VxCheck(m_control->AfterStop());
    if (previewOn)
    {
        m_previewModel->RestartPreview();
    }
    RestoreCaptureArea();
}

void CKeldraSourceModel::EnsureScreenCaptureSource()
{
    if (HasVideoDevice())
    {
        return;
    }
    try
    {
        SetVideoDevice(ScreenCaptureMoniker);
        if (!m_torvex)
        {
            AttachScreenCapture();
        }
    }
    catch (const CVxException&)
    {
        throw CVxNoInterfaceException(SourceTexts().GetString(ScreenCaptureText));
    }
}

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

BOOL CKeldraSourceModel::IsCaptureAreaRounded() const
{
    return KeldraIsAreaRounded(m_screenCaptureModel->GetCaptureWidth(), m_screenCaptureModel->GetCaptureHeight());
}

void CKeldraSourceModel::RoundCaptureArea()
{
    const int width = m_screenCaptureModel->GetCaptureWidth();
    const int height = m_screenCaptureModel->GetCaptureHeight();
    const int roundedWidth = KeldraRoundedSide(width);
    const int roundedHeight = KeldraRoundedSide(height);
    if (roundedWidth == width && roundedHeight == height)
    {
        return;
    }
    m_screenCaptureModel->GetStateDepository()->SaveState();
    SetCaptureAreaSize(roundedWidth, roundedHeight);
    m_captureAreaSaved = TRUE;
}

void CKeldraSourceModel::SetCaptureAreaSize(int width, int height)
{
    m_screenCaptureModel->SetEnableRegion(TRUE);
    const int left = m_screenCaptureModel->GetRegionLeft();
    const int top = m_screenCaptureModel->GetRegionTop();
    RECT region = {left, top, left + width, top + height};
    m_screenCaptureModel->SetRegion(region);
}

void CKeldraSourceModel::RestoreCaptureArea()
{
    if (!m_captureAreaSaved)
    {
        return;
    }
    m_captureAreaSaved = FALSE;
    m_screenCaptureModel->GetStateDepository()->RestoreState();
}

void CKeldraSourceModel::AttachScreenCapture()
{
    ComPtr<IUnknown> source;
    VxCheck(m_control->get_VideoSource(kVideoSourceIndex, source.Receive()));
    if (!source)
    {
        throw CVxHRFailedException(E_NOINTERFACE);
    }
    VxCheck(source->QueryInterface(IID_ITorvex, reinterpret_cast<void**>(m_torvex.Receive())));
    m_screenCaptureModel = SmartPtr<CKeldraSourceScreenCaptureModel>(new CKeldraSourceScreenCaptureModel(this));
    m_windowCaptureProxy = MakeProxy<CKeldraFilterWindowCaptureOptionsProxy>(this);
    m_onCloseProxy = MakeProxy<CKeldraFilterOnCloseOptionsProxy>(this);
    m_onMinimizeProxy = MakeProxy<CKeldraFilterOnMinimizeOptionsProxy>(this);
    m_onAreaChangedProxy = MakeProxy<CKeldraFilterOnAreaChangedOptionsProxy>(this);
    m_customCursorsProxy = MakeProxy<CKeldraCustomCursorsOptionsProxy>(this);
    m_cursorOptionProxy = MakeProxy<CKeldraCursorOptionProxy>(this);
    ObserveBy(m_windowCaptureProxy, m_onCloseProxy, m_onMinimizeProxy, m_onAreaChangedProxy, m_customCursorsProxy,
              m_cursorOptionProxy);
    m_screenCaptureModel->AttachFilterCallback();
}

void CKeldraSourceModel::CreateNotificationTargetWnd()
{
    DestroyNotificationTargetWnd();
    CKeldraNotificationTargetWnd* pWnd = new CKeldraNotificationTargetWnd();
    if (!pWnd->Create())
    {
        delete pWnd;
        return;
    }
    m_pNotificationWnd = pWnd;
    SetNotificationTarget(CKeldraNotificationTargetWnd::CaptureNotifyMessage, pWnd->GetSafeHwnd());
    pWnd->AddObserver(static_cast<CVxObserverDispatcher*>(this));
}

BOOL CKeldraSourceModel::DestroyNotificationTargetWnd()
{
    if (m_pNotificationWnd == NULL)
    {
        return FALSE;
    }
    CKeldraNotificationTargetWnd* pWnd = m_pNotificationWnd;
    m_pNotificationWnd = NULL;
    SetNotificationTarget(0, NULL);
    pWnd->RemoveObserver(static_cast<CVxObserverDispatcher*>(this));
    // The window object deletes itself with its window.
    return pWnd->GetSafeHwnd() != NULL ? pWnd->DestroyWindow() : FALSE;
}

void CKeldraSourceModel::PostDelayedStop()
{
    CKeldraNotificationTargetWnd* pWnd = m_pNotificationWnd;
    if (pWnd != NULL)
    {
        pWnd->PostDelayedAction();
    }
}

void CKeldraSourceModel::OnCaptureStateNotify(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    NotifyCaptureStateChanged();
    NotifyCaptureStateNotified();
}

void CKeldraSourceModel::OnCaptureCompleted(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    CKeldraCaptureCompletedMessage completed(CaptureCompletedMessageId);
    completed.SetFrames(GetCapturedFrameCount());
    completed.SetDroppedFrames(GetDroppedFrameCount());
    completed.SetFrameRate(GetCaptureRate());
    const int result = GetCaptureResult();
    completed.SetDurationMs(static_cast<int>(GetCaptureDurationMs()));
    if (result != kCaptureSucceeded)
    {
        // The control ended without a usable file: handled as a failed capture.
        CKeldraCaptureErrorMessage error(CaptureErrorNotifyId, E_FAIL);
        OnCaptureError(nullptr, &error);
        return;
    }
    CVxBstr file;
    m_control->get_TargetFile(file.Receive());
    completed.SetFile(file.ToString());
    completed.SetSucceeded(TRUE);
    AfterCaptureStopped();
    NotifyCaptureStateChanged();
    Broadcast(&completed);
    NotifyTargetFileChanged(completed.GetFile());
}

void CKeldraSourceModel::OnCaptureError(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    if (message != nullptr)
    {
        CKeldraCaptureErrorMessage error(CaptureErrorMessageId,
                                         static_cast<CKeldraCaptureErrorMessage*>(message)->GetErrorCode());
        Broadcast(&error);
    }
    AfterCaptureStopped();
    NotifyCaptureStateChanged();
    NotifyTargetFileChanged(CString());
}

void CKeldraSourceModel::OnCaptureProgressNotify(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    NotifyCaptureProgress();
}

void CKeldraSourceModel::OnDelayedAction(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    StopCapture();
}

const VXOBSERVERMAPENTRY* CKeldraSourceModel::GetObserverMap() const
{
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(CaptureStateNotifyId, CKeldraSourceModel, OnCaptureStateNotify),
        VX_OBSERVER_ENTRY(CaptureCompletedNotifyId, CKeldraSourceModel, OnCaptureCompleted),
        VX_OBSERVER_ENTRY(CaptureErrorNotifyId, CKeldraSourceModel, OnCaptureError),
        VX_OBSERVER_ENTRY(CaptureProgressNotifyId, CKeldraSourceModel, OnCaptureProgressNotify),
        VX_OBSERVER_ENTRY(DelayedActionNotifyId, CKeldraSourceModel, OnDelayedAction),
        VX_OBSERVER_MAP_END};
    return map;
}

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
    ar >> audioDevice >> videoDevice >> width >> height >> flagA >> realA >> flagB >> timeMs;
    SetAudioDevice(audioDevice);
    SetVideoDevice(videoDevice);
    SetVideoSize(width, height);
    SetPersistedFlagA(flagA != 0);
    SetPersistedRealA(realA);
    SetPersistedFlagB(flagB != 0);
    SetPersistedTimeMs(timeMs);
    if (audioDevice.Compare(GetAudioDeviceName()) != 0)
    {
        EnsureAudioDevice();
    }
}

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
    if (m_screenCaptureModel)
    {
        m_screenCaptureModel->Serialize(ar);
    }
    else
    {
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
        NotifySourceSettingsChanged();
    }
}
