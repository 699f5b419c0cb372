// The source model's life: its control, sub-models and options proxies, the screen capture filter
// it attaches and the window that takes the control's notifications.
#include "CKeldraSourceModel.h"

#include <cstring>

#include "CKeldraAudioAdvancedOptionsProxy.h"
#include "CKeldraAudioCompressorsOptionsProxy.h"
#include "CKeldraAudioDeviceOptionsProxy.h"
#include "CKeldraAudioRenderersOptionsProxy.h"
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
#include "CKeldraRenamingTemplateModel.h"
#include "CKeldraSourceAudioPreviewCtrlModel.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraStreamModeOptionsProxy.h"
#include "CKeldraVideoCompressorsOptionsProxy.h"
#include "CKeldraVideoDeviceOptionsProxy.h"
#include "CKeldraVideoSizeOptionsProxy.h"
#include "CVxExceptionKinds.h"
#include "KeldraSourceModelTexts.h"
#include "VxHResult.h"

const char CKeldraSourceModel::SourceArchiveSignature[] = "Vexora CAPTURING SOURCE";
const char CKeldraSourceModel::ScreenCaptureMoniker[] =
    "@device:sw:{860BB310-5D01-11D0-BD3B-00A0C911CE86}\\{E2B7DBE0-38C5-11D5-91F6-00104BDB8FF9}";

namespace {
// The video source the screen capture filter is.
const long kVideoSourceIndex = 1;

// A proxy asked for before it exists.
template <class Proxy>
RefPtr<Proxy> Present(const RefPtr<Proxy>& proxy)
{
    // The proxies made in the constructor pass this test. Those made in AttachScreenCapture are
    // null until then, and their getters throw rather than hand out a null pointer that a dialog
    // would use.
    if (!proxy)
    {
        throw CVxExtensionNotInitializedException("");
    }
    return proxy;
}

template <class Proxy>
RefPtr<Proxy> MakeProxy(CKeldraSourceModel* pModel)
{
    return RefPtr<Proxy>(new Proxy(pModel));
}
} // namespace

// Builds in order of need: the control first, then the sub-models and proxies, which get a pointer
// to this model and can reach the control through it. The six window and cursor proxies are left
// null here, because they belong to the screen capture filter.
CKeldraSourceModel::CKeldraSourceModel(IKeldraAppServices& services, IVexoraCapture* pControl)
    : m_services(services), m_pNotificationWnd(NULL), m_control(pControl), m_captureAreaSaved(FALSE)
{
    // A control passed in skips the creation altogether. A failed creation is reported with the
    // library's text instead of the bare HRESULT.
    if (!m_control && FAILED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(m_control.Receive()))))
    {
        throw CVxNoInterfaceException(SourceTexts().GetString(LibraryText));
    }
    VxCheck(m_control->put_PageSettingsFlag(VARIANT_FALSE));
    m_streamModel = RefPtr<CKeldraSourceStreamModel>(new CKeldraSourceStreamModel(this));
    m_audioPreviewCtrlModel = RefPtr<CKeldraSourceAudioPreviewCtrlModel>(new CKeldraSourceAudioPreviewCtrlModel(this));
    m_previewModel = RefPtr<CKeldraSourcePreviewModel>(new CKeldraSourcePreviewModel(this));
    m_renamingModel = RefPtr<CKeldraRenamingTemplateModel>(new CKeldraRenamingTemplateModel());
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
    // Left to the end, so that whatever these two calls change finds the sub-models made and the
    // proxies already observing.
    m_streamModel->ResetToDefaults();
    AfterCaptureStopped();
}

// The proxies stop observing and lose their pointer back first, since a dialog may keep one;
// the members then go in the reverse of their declaration: the filter's interface, the control,
// the sub-models, then the proxies from the cursor option back to the video device.
CKeldraSourceModel::~CKeldraSourceModel()
{
    // All seventeen proxies must be listed, the eleven from the constructor and the six from
    // AttachScreenCapture. One left out would keep a pointer to a deleted model if a dialog still
    // holds it.
    UnlinkProxies(m_videoDeviceProxy, m_audioDeviceProxy, m_videoSizeProxy, m_videoCompressorsProxy,
                  m_audioCompressorsProxy, m_previewZoomProxy, m_previewTapsProxy, m_audioRenderersProxy,
                  m_masterStreamProxy, m_streamModeProxy, m_windowCaptureProxy, m_onCloseProxy, m_onMinimizeProxy,
                  m_onAreaChangedProxy, m_audioAdvancedProxy, m_customCursorsProxy, m_cursorOptionProxy);
}

// Adds the proxies in argument order. There is no null test, so callers pass only proxies they
// have just made. The cast selects the base under which an observer is registered, and
// UnlinkProxies uses the same one so that the removal finds it.
template <class... Proxies>
void CKeldraSourceModel::ObserveBy(const RefPtr<Proxies>&... proxies)
{
    (AddObserver(static_cast<CVxObserverDispatcher*>(proxies.Get())), ...);
}

template <class... Proxies>
void CKeldraSourceModel::UnlinkProxies(const RefPtr<Proxies>&... proxies)
{
    auto unlink = [this](auto* pProxy) {
        // The six proxies of the screen capture filter are null when it was never attached.
        if (pProxy)
        {
            // Observing ends before the pointer is cleared, so no broadcast reaches a proxy
            // without a model.
            RemoveObserver(static_cast<CVxObserverDispatcher*>(pProxy));
            pProxy->DetachModel();
        }
    };
    (unlink(proxies.Get()), ...);
}

RefPtr<CKeldraSourceStreamModel> CKeldraSourceModel::GetStreamModel() const
{
    return m_streamModel;
}

RefPtr<CKeldraSourcePreviewModel> CKeldraSourceModel::GetPreviewModel() const
{
    return m_previewModel;
}

RefPtr<CKeldraSourceScreenCaptureModel> CKeldraSourceModel::GetScreenCaptureModel() const
{
    return m_screenCaptureModel;
}

RefPtr<CKeldraRenamingTemplateModel> CKeldraSourceModel::GetRenamingModel() const
{
    return m_renamingModel;
}

RefPtr<CKeldraAudioDeviceOptionsProxy> CKeldraSourceModel::GetAudioDeviceOptionsProxy() const
{
    return Present(m_audioDeviceProxy);
}

RefPtr<CKeldraVideoCompressorsOptionsProxy> CKeldraSourceModel::GetVideoCompressorsOptionsProxy() const
{
    return Present(m_videoCompressorsProxy);
}

RefPtr<CKeldraAudioCompressorsOptionsProxy> CKeldraSourceModel::GetAudioCompressorsOptionsProxy() const
{
    return Present(m_audioCompressorsProxy);
}

RefPtr<CKeldraStreamModeOptionsProxy> CKeldraSourceModel::GetStreamModeOptionsProxy() const
{
    return Present(m_streamModeProxy);
}

RefPtr<CKeldraFilterWindowCaptureOptionsProxy> CKeldraSourceModel::GetFilterWindowCaptureOptionsProxy() const
{
    return Present(m_windowCaptureProxy);
}

RefPtr<CKeldraFilterOnCloseOptionsProxy> CKeldraSourceModel::GetFilterOnCloseOptionsProxy() const
{
    return Present(m_onCloseProxy);
}

RefPtr<CKeldraFilterOnMinimizeOptionsProxy> CKeldraSourceModel::GetFilterOnMinimizeOptionsProxy() const
{
    return Present(m_onMinimizeProxy);
}

RefPtr<CKeldraFilterOnAreaChangedOptionsProxy> CKeldraSourceModel::GetFilterOnAreaChangedOptionsProxy() const
{
    return Present(m_onAreaChangedProxy);
}

RefPtr<CKeldraAudioAdvancedOptionsProxy> CKeldraSourceModel::GetAudioAdvancedOptionsProxy() const
{
    return Present(m_audioAdvancedProxy);
}

RefPtr<CKeldraCustomCursorsOptionsProxy> CKeldraSourceModel::GetCustomCursorsOptionsProxy() const
{
    return Present(m_customCursorsProxy);
}

RefPtr<CKeldraCursorOptionProxy> CKeldraSourceModel::GetCursorOptionProxy() const
{
    return Present(m_cursorOptionProxy);
}

RefPtr<ITorvex> CKeldraSourceModel::GetTorvex() const
{
    // Stays null until AttachScreenCapture has succeeded in getting the interface, so this also
    // tells whether the filter is attached.
    if (!m_torvex)
    {
        throw CVxNoInterfaceException(SourceTexts().GetString(ScreenCaptureText));
    }
    return m_torvex;
}

void CKeldraSourceModel::SetNotificationTarget(UINT message, HWND window)
{
    // The control takes the window first and as a long. Window handles have only 32 significant
    // bits, so the conversion loses nothing in a 64-bit process.
    VxCheck(m_control->SetNotificationTarget(HandleToLong(window), static_cast<long>(message)));
}

// Makes the screen capture filter the video device when there is none. A device already chosen is
// kept, whichever it is.
void CKeldraSourceModel::EnsureScreenCaptureSource()
{
    if (HasVideoDevice())
    {
        return;
    }
    try
    {
        SetVideoDevice(ScreenCaptureMoniker);
        // Attaching twice would make a second set of proxies and register them as observers beside
        // the first, so it is done only while the interface is missing.
        if (!m_torvex)
        {
            AttachScreenCapture();
        }
    }
    catch (const CVxException&)
    {
        // Whether choosing the device or attaching to it failed, the caller gets one kind of
        // exception, with a text that names the filter.
        throw CVxNoInterfaceException(SourceTexts().GetString(ScreenCaptureText));
    }
}

// Takes the filter's interface from the control's current video source, then makes what depends on
// it. A failure up to the QueryInterface throws before any sub-model or proxy is made.
void CKeldraSourceModel::AttachScreenCapture()
{
    RefPtr<IUnknown> source;
    VxCheck(m_control->get_VideoSource(kVideoSourceIndex, source.Receive()));
    // The call can succeed and still give no source, which is turned into the same kind of
    // exception as a failed call.
    if (!source)
    {
        throw CVxHRFailedException(E_NOINTERFACE);
    }
    // Comes before the objects below, which are given this model and can ask it for the interface
    // through GetTorvex.
    VxCheck(source->QueryInterface(IID_ITorvex, reinterpret_cast<void**>(m_torvex.Receive())));
    m_screenCaptureModel = RefPtr<CKeldraSourceScreenCaptureModel>(new CKeldraSourceScreenCaptureModel(this));
    m_windowCaptureProxy = MakeProxy<CKeldraFilterWindowCaptureOptionsProxy>(this);
    m_onCloseProxy = MakeProxy<CKeldraFilterOnCloseOptionsProxy>(this);
    m_onMinimizeProxy = MakeProxy<CKeldraFilterOnMinimizeOptionsProxy>(this);
    m_onAreaChangedProxy = MakeProxy<CKeldraFilterOnAreaChangedOptionsProxy>(this);
    m_customCursorsProxy = MakeProxy<CKeldraCustomCursorsOptionsProxy>(this);
    m_cursorOptionProxy = MakeProxy<CKeldraCursorOptionProxy>(this);
    ObserveBy(m_windowCaptureProxy, m_onCloseProxy, m_onMinimizeProxy, m_onAreaChangedProxy, m_customCursorsProxy,
              m_cursorOptionProxy);
    // Last, so that a callback from the filter finds the sub-model and the observing proxies in
    // place.
    m_screenCaptureModel->AttachFilterCallback();
}

void CKeldraSourceModel::CreateNotificationTargetWnd()
{
    // Keeps at most one notification window: an earlier one is taken from the control and
    // destroyed first.
    DestroyNotificationTargetWnd();
    CKeldraNotificationTargetWnd* pWnd = new CKeldraNotificationTargetWnd();
    // A failure here is silent: the member stays NULL and the control has no target. The object is
    // deleted by hand because it has no window whose end would delete it.
    if (!pWnd->Create())
    {
        delete pWnd;
        return;
    }
    // Stored before the control is told, so that if that call throws, DestroyNotificationTargetWnd
    // can still find the window.
    m_pNotificationWnd = pWnd;
    SetNotificationTarget(CKeldraNotificationTargetWnd::CaptureNotifyMessage, pWnd->GetSafeHwnd());
    pWnd->AddObserver(static_cast<CVxObserverDispatcher*>(this));
}

// Undoes CreateNotificationTargetWnd and may be called at any time. The result is FALSE when there
// was no window to destroy.
BOOL CKeldraSourceModel::DestroyNotificationTargetWnd()
{
    if (m_pNotificationWnd == NULL)
    {
        return FALSE;
    }
    CKeldraNotificationTargetWnd* pWnd = m_pNotificationWnd;
    // Cleared before the teardown, so a call arriving during it finds nothing left to destroy.
    m_pNotificationWnd = NULL;
    // The control must let go of the handle while the window still exists, or it would go on
    // notifying a destroyed one.
    SetNotificationTarget(0, NULL);
    pWnd->RemoveObserver(static_cast<CVxObserverDispatcher*>(this));
    // The window object deletes itself with its window.
    return pWnd->GetSafeHwnd() != NULL ? pWnd->DestroyWindow() : FALSE;
}
