// The capture source of the program: owns the toolkit's capture control and, once the screen
// capture filter is the video device, the filter's ITorvex. It drives the control through a
// recording, turns the control's notifications (arriving at its notification window) into
// broadcasts to its observers, and stores itself as the "Source" archive. Its sub-models
// (stream, audio preview control, preview, screen capture, renaming) keep a plain pointer back
// to it; it holds one reference to each. So do its options proxies, the lists its dialogs show;
// when the model goes it clears their pointers, since a dialog may still hold one. User-interface
// thread only, except PostDelayedStop.
#pragma once

#include "CArray.h"
#include "CRefCountImpl.h"
#include "CSize.h"
#include "CString.h"
#include "CVxEnumeration.h"
#include "CVxSubjectObserverImp.h"
#include "RefPtr.h"
#include "IKeldraAppServices.h"
#include "IVxSerializable.h"
#include "TorvexE.h"
#include "VexoraCapture.h"
#include "VexoraValues.h"

class CKeldraAudioAdvancedOptionsProxy;
class CKeldraAudioCompressorsOptionsProxy;
class CKeldraAudioDeviceOptionsProxy;
class CKeldraAudioRenderersOptionsProxy;
class CKeldraCursorOptionProxy;
class CKeldraCustomCursorsOptionsProxy;
class CKeldraFilterOnAreaChangedOptionsProxy;
class CKeldraFilterOnCloseOptionsProxy;
class CKeldraFilterOnMinimizeOptionsProxy;
class CKeldraFilterWindowCaptureOptionsProxy;
class CKeldraMasterStreamOptionsProxy;
class CKeldraNotificationTargetWnd;
class CKeldraPreviewTapsOptionsProxy;
class CKeldraPreviewZoomOptionsProxy;
class CKeldraStreamModeOptionsProxy;
class CKeldraVideoCompressorsOptionsProxy;
class CKeldraVideoDeviceOptionsProxy;
class CKeldraVideoSizeOptionsProxy;
class CKeldraSourceAudioPreviewCtrlModel;
class CKeldraSourcePreviewModel;
class CKeldraSourceScreenCaptureModel;
class CKeldraSourceStreamModel;
class CKeldraRenamingTemplateModel;

class CKeldraSourceModel : public stingray::foundation::CRefCountImpl<CVxSubjectObserverImp>, public IVxSerializable
{
public:
    // The capture control's state.
    enum CaptureState
    {
        NotReady = VexoraCaptureNotReady,
        Stopped = VexoraCaptureStopped,
        Previewing = VexoraCapturePreviewing,
        Preparing = VexoraCapturePreparing,
        Capturing = VexoraCaptureCapturing,
        Paused = VexoraCapturePaused
    };

    static const char SourceArchiveSignature[];
    // The screen capture filter in the video input device category.
    static const char ScreenCaptureMoniker[];

    // Creates the capture control (CVxNoInterfaceException "multimedia library" when it cannot)
    // and the sub-models. A control given here is used instead of creating one.
    explicit CKeldraSourceModel(IKeldraAppServices& services, IVexoraCapture* pControl = NULL);

    // Process-wide: while notifications are off no observer is called.
    static void EnableNotifications(BOOL enable);
    static void SetPreviewWindow(HWND window);
    static HWND GetPreviewWindow();

    RefPtr<CKeldraSourceStreamModel> GetStreamModel() const;
    RefPtr<CKeldraSourcePreviewModel> GetPreviewModel() const;
    // Null until the screen capture filter is attached.
    RefPtr<CKeldraSourceScreenCaptureModel> GetScreenCaptureModel() const;
    RefPtr<CKeldraRenamingTemplateModel> GetRenamingModel() const;
    RefPtr<IVexoraCapture> GetCaptureControl() const { return m_control; }
    // CVxNoInterfaceException ("Screen capture filter") before the filter is attached.
    RefPtr<ITorvex> GetTorvex() const;
    IKeldraAppServices& GetServices() const { return m_services; }

    // The options proxies; CVxExtensionNotInitializedException (empty text) for one not made yet:
    // the window and cursor ones come with the screen capture filter.
    RefPtr<CKeldraAudioDeviceOptionsProxy> GetAudioDeviceOptionsProxy() const;
    RefPtr<CKeldraVideoCompressorsOptionsProxy> GetVideoCompressorsOptionsProxy() const;
    RefPtr<CKeldraAudioCompressorsOptionsProxy> GetAudioCompressorsOptionsProxy() const;
    RefPtr<CKeldraStreamModeOptionsProxy> GetStreamModeOptionsProxy() const;
    RefPtr<CKeldraFilterWindowCaptureOptionsProxy> GetFilterWindowCaptureOptionsProxy() const;
    RefPtr<CKeldraFilterOnCloseOptionsProxy> GetFilterOnCloseOptionsProxy() const;
    RefPtr<CKeldraFilterOnMinimizeOptionsProxy> GetFilterOnMinimizeOptionsProxy() const;
    RefPtr<CKeldraFilterOnAreaChangedOptionsProxy> GetFilterOnAreaChangedOptionsProxy() const;
    RefPtr<CKeldraAudioAdvancedOptionsProxy> GetAudioAdvancedOptionsProxy() const;
    RefPtr<CKeldraCustomCursorsOptionsProxy> GetCustomCursorsOptionsProxy() const;
    RefPtr<CKeldraCursorOptionProxy> GetCursorOptionProxy() const;

    // Broadcasts.
    void Broadcast(stingray::foundation::IMessage* message);
    void BroadcastTypeID(unsigned int typeId);
    void NotifyDevicesChanged();
    void NotifySourceSettingsChanged();
    void NotifyTargetFormatChanged();
    void NotifyAudioRendererChanged();
    void NotifyPreviewSettingsChanged();
    void NotifyCaptureStateChanged();
    void NotifyPreviewChanged();
    void NotifyCaptureStarted();
    void NotifyCaptureStateNotified();
    void NotifyCaptureProgress();
    void NotifyPreviewStreamsChanged();
    void NotifyCaptureModeChanged();
    void NotifyFilterWindowOptionsChanged();
    void NotifyFilterAreaChanged();
    void NotifyFilterCaptureSourceChanged();
    void NotifyTargetFileChanged(const CString& file);

    // Values of the capture control.
    int GetCaptureState() const;
    int GetCapturedFrameCount() const;
    int GetDroppedFrameCount() const;
    LONGLONG GetCaptureDurationMs() const;
    // Thousandths of a frame per second; -1 for a capture of no duration.
    int GetCaptureRate() const;
    int GetCaptureResult() const;
    BOOL CanCaptureInMode(int mode) const;
    void SetFrameDelay(double seconds);
    BOOL GetPersistedFlagA() const;
    void SetPersistedFlagA(BOOL value);
    double GetPersistedRealA() const;
    void SetPersistedRealA(double value);
    BOOL GetPersistedFlagB() const;
    void SetPersistedFlagB(BOOL value);
    int GetPersistedTimeMs() const;
    void SetPersistedTimeMs(int milliseconds);
    BOOL HasPropertyPage(int kind) const;
    void ShowPropertyPage(int kind, HWND parent);
    void SetNotificationTarget(UINT message, HWND window);

    // Devices.
    CString GetAudioDeviceName() const;
    CString GetVideoDeviceName() const;
    void SetAudioDevice(const CString& name);
    void SetVideoDevice(const CString& name);
    BOOL HasVideoDevice() const;
    BOOL VideoDeviceHasAudio() const;
    BOOL IsAudioAvailable() const;
    // (-1, -1) when no size is selected.
    CSize GetVideoSize() const;
    // A size the control does not list changes nothing.
    void SetVideoSize(int width, int height);

    // Choice lists.
    void FillVideoDevices(IVxEnumeration<CString>& choices);
    void FillAudioDevices(IVxEnumeration<CString>& choices);
    void FillVideoSizes(IVxEnumeration<CSize>& choices);
    void FillAudioRenderers(IVxEnumeration<CString>& choices);
    void FillPreviewTaps(IVxEnumeration<long>& choices);

    // Recording.
    void PrepareCapture(int mode);
    void StartCapture(int mode);
    void StopCapture();
    void PauseCapture();
    void ResumeCapture();
    void CaptureNextFrame();
    void AfterCaptureStopped();
    void EnsureScreenCaptureSource();
    void EnsureAudioDevice();
    BOOL IsCaptureAreaRounded() const;
    void RoundCaptureArea();
    void RestoreCaptureArea();
    void AttachScreenCapture();
    void CreateNotificationTargetWnd();
    BOOL DestroyNotificationTargetWnd();
    // Asks for a stop on the user-interface thread; callable from the filter's streaming thread.
    void PostDelayedStop();

    void Serialize(CArchive& ar) override;
    void SerializeDevices(CArchive& ar);

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;

protected:
    ~CKeldraSourceModel() override;

private:
    void OnCaptureStateNotify(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureCompleted(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureError(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureProgressNotify(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnDelayedAction(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);

    // Runs an operation of the control whose failure is passed over, then broadcasts the state.
    template <class Operation>
    void RunThenNotifyState(Operation operation);
    void SetCaptureAreaSize(int width, int height);
    void FillDevices(IVxEnumeration<CString>& choices, BOOL video);

    // Observers of the model, released after the sub-models, from the last one declared back.
    template <class... Proxies>
    void ObserveBy(const RefPtr<Proxies>&... proxies);
    template <class... Proxies>
    void UnlinkProxies(const RefPtr<Proxies>&... proxies);

    IKeldraAppServices& m_services;
    RefPtr<CKeldraVideoDeviceOptionsProxy> m_videoDeviceProxy;
    RefPtr<CKeldraAudioDeviceOptionsProxy> m_audioDeviceProxy;
    RefPtr<CKeldraVideoSizeOptionsProxy> m_videoSizeProxy;
    RefPtr<CKeldraVideoCompressorsOptionsProxy> m_videoCompressorsProxy;
    RefPtr<CKeldraAudioCompressorsOptionsProxy> m_audioCompressorsProxy;
    RefPtr<CKeldraPreviewZoomOptionsProxy> m_previewZoomProxy;
    RefPtr<CKeldraPreviewTapsOptionsProxy> m_previewTapsProxy;
    RefPtr<CKeldraAudioRenderersOptionsProxy> m_audioRenderersProxy;
    RefPtr<CKeldraMasterStreamOptionsProxy> m_masterStreamProxy;
    RefPtr<CKeldraStreamModeOptionsProxy> m_streamModeProxy;
    RefPtr<CKeldraFilterWindowCaptureOptionsProxy> m_windowCaptureProxy;
    RefPtr<CKeldraFilterOnCloseOptionsProxy> m_onCloseProxy;
    RefPtr<CKeldraFilterOnMinimizeOptionsProxy> m_onMinimizeProxy;
    RefPtr<CKeldraFilterOnAreaChangedOptionsProxy> m_onAreaChangedProxy;
    RefPtr<CKeldraAudioAdvancedOptionsProxy> m_audioAdvancedProxy;
    RefPtr<CKeldraCustomCursorsOptionsProxy> m_customCursorsProxy;
    RefPtr<CKeldraCursorOptionProxy> m_cursorOptionProxy;
    RefPtr<CKeldraSourceStreamModel> m_streamModel;
    RefPtr<CKeldraSourceAudioPreviewCtrlModel> m_audioPreviewCtrlModel;
    RefPtr<CKeldraSourcePreviewModel> m_previewModel;
    RefPtr<CKeldraSourceScreenCaptureModel> m_screenCaptureModel;
    RefPtr<CKeldraRenamingTemplateModel> m_renamingModel;
    CKeldraNotificationTargetWnd* m_pNotificationWnd;
    RefPtr<IVexoraCapture> m_control;
    RefPtr<ITorvex> m_torvex;
    BOOL m_captureAreaSaved;
};
