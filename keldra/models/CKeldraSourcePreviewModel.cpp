/*
 * Drives the live preview of the owner's capture control and keeps the little state the control
 * does not hold. Settings go straight to the control, mostly followed by a broadcast through the
 * owner, and failures are thrown after observers have been told. The streams mask is kept per
 * model and handed over when the preview starts, while the streams choice and the zoom are shared
 * by all models in the process. A preview can start only after a window has been registered with
 * CKeldraSourceModel.
 */
#include "CKeldraSourcePreviewModel.h"

#include "CArchive.h"
#include "CKeldraHoldPreview.h"
#include "CKeldraSourceModel.h"
#include "CVxStringDepository.h"
#include "KeldraCaptureHelpers.h"
#include "VexoraValues.h"
#include "VxHResult.h"
#include "KeldraTextChoices.h"

namespace {
// An index into kStreamsMasks, not a mask itself; SetPreviewStreams keeps it within 0 to 2.
int g_previewStreams = 0;
// A key of ZoomTexts, not a percentage: 3 stands for 100%.
int g_previewZoom = 3;

const CVxStringDepository& ZoomTexts()
{
    // Built at the first call and kept from then on. The keys are the zoom values stored in the
    // archive, so renumbering them would change the meaning of saved settings.
    static const CVxStringDepository texts{{0, "25%"},  {1, "50%"},  {2, "75%"},  {3, "100%"},
                                           {4, "200%"}, {5, "300%"}, {6, "400%"}, {7, "Fit To Window"}};
    return texts;
}

// The capture control's mask of streams left out of the preview, for each streams choice.
const int kStreamsMasks[] = {VexoraPreviewAllStreams, VexoraPreviewWithoutVideo, VexoraPreviewWithoutSound};
// Must equal the number of masks above, because it is the only bound checked before the array is
// indexed.
const int kStreamsChoices = 3;
} // namespace

CKeldraSourcePreviewModel::CKeldraSourcePreviewModel(CKeldraSourceModel* pOwner)
    : m_pOwner(pOwner), m_previewStreamsMask(0)
{
}

CKeldraSourcePreviewModel::~CKeldraSourcePreviewModel() = default;

BOOL CKeldraSourcePreviewModel::IsPreviewOn() const
{
    VARIANT_BOOL on = VARIANT_FALSE;
    VxCheck(m_pOwner->GetCaptureControl()->get_PreviewOn(&on));
    return on != VARIANT_FALSE;
}

// Switched on is not enough: the control must also be in one of three states. With the preview on
// but the state at Preparing, for example, the answer is FALSE.
BOOL CKeldraSourcePreviewModel::IsPreviewRunning() const
{
    if (!IsPreviewOn())
    {
        return FALSE;
    }
    const int state = m_pOwner->GetCaptureState();
    return state == CKeldraSourceModel::Previewing || state == CKeldraSourceModel::Capturing ||
           state == CKeldraSourceModel::Paused;
}

void CKeldraSourcePreviewModel::StartPreview()
{
    const HWND window = CKeldraSourceModel::GetPreviewWindow();
    // Does nothing if the preview is already on or no usable window is registered; IsWindow
    // catches a handle whose window has since been destroyed.
    if (IsPreviewOn() || window == NULL || !::IsWindow(window))
    {
        return;
    }
    RefPtr<IVexoraCapture> control = m_pOwner->GetCaptureControl();
    // Window and mask are set before the preview goes on, so it appears in the right place with
    // the right streams. Each step runs only if the one before succeeded. Window handles carry 32
    // significant bits, so HandleToLong loses nothing.
    HRESULT hr = control->put_PreviewWindow(HandleToLong(window));
    if (SUCCEEDED(hr))
    {
        hr = control->put_PreviewStreamsMask(m_previewStreamsMask);
    }
    if (SUCCEEDED(hr))
    {
        hr = control->put_PreviewOn(VARIANT_TRUE);
    }
    // The state is broadcast even after a failure, but the preview change only after VxCheck has
    // let a success through.
    m_pOwner->NotifyCaptureStateChanged();
    VxCheck(hr);
    m_pOwner->NotifyPreviewChanged();
}

void CKeldraSourcePreviewModel::StopPreview()
{
    RefPtr<IVexoraCapture> control = m_pOwner->GetCaptureControl();
    // The preview is switched off before its window is taken away, and the window stays set if
    // switching off fails.
    HRESULT hr = control->put_PreviewOn(VARIANT_FALSE);
    if (SUCCEEDED(hr))
    {
        hr = control->put_PreviewWindow(0);
    }
    m_pOwner->NotifyCaptureStateChanged();
    VxCheck(hr);
    m_pOwner->NotifyPreviewChanged();
}

void CKeldraSourcePreviewModel::RestartPreview()
{
    RefPtr<IVexoraCapture> control = m_pOwner->GetCaptureControl();
    // Window and mask are left as they are. If switching on again fails, the exception leaves the
    // preview off.
    VxCheck(control->put_PreviewOn(VARIANT_FALSE));
    VxCheck(control->put_PreviewOn(VARIANT_TRUE));
}

int CKeldraSourcePreviewModel::GetPreviewSizeMode() const
{
    long mode = 0;
    VxCheck(m_pOwner->GetCaptureControl()->get_PreviewSizeMode(&mode));
    return mode;
}

void CKeldraSourcePreviewModel::SetPreviewSizeMode(int mode)
{
    VxCheck(m_pOwner->GetCaptureControl()->put_PreviewSizeMode(mode));
}

int CKeldraSourcePreviewModel::GetPreviewTap() const
{
    long tap = 0;
    VxCheck(m_pOwner->GetCaptureControl()->get_AudioPreviewTap(&tap));
    return tap;
}

void CKeldraSourcePreviewModel::SetPreviewTap(int tap)
{
    const HRESULT hr = m_pOwner->GetCaptureControl()->put_AudioPreviewTap(tap);
    // Observers are told before VxCheck can throw, so they can read the tap in force after a
    // refusal too.
    m_pOwner->NotifyPreviewSettingsChanged();
    VxCheck(hr);
}

CString CKeldraSourcePreviewModel::GetAudioRenderer() const
{
    return GetCaptureAudioRendererName(m_pOwner->GetCaptureControl().Get());
}

void CKeldraSourcePreviewModel::SetAudioRenderer(const CString& name)
{
    try
    {
        SelectCaptureAudioRenderer(m_pOwner->GetCaptureControl().Get(), name);
    }
    catch (...)
    {
        m_pOwner->NotifyAudioRendererChanged();
        throw;
    }
    m_pOwner->NotifyAudioRendererChanged();
}

void CKeldraSourcePreviewModel::SetPreviewStreamsMask(int mask)
{
    // Always remembered, but sent to the control only while the preview is on; StartPreview passes
    // it on otherwise.
    m_previewStreamsMask = mask;
    if (!IsPreviewOn())
    {
        return;
    }
    const HRESULT hr = m_pOwner->GetCaptureControl()->put_PreviewStreamsMask(mask);
    m_pOwner->NotifyPreviewSettingsChanged();
    VxCheck(hr);
}

int CKeldraSourcePreviewModel::GetPreviewStreams()
{
    return g_previewStreams;
}

void CKeldraSourcePreviewModel::SetPreviewStreams(int streams)
{
    if (streams == g_previewStreams)
    {
        return;
    }
    // The range is checked before the shared value changes or the array is read, so a bad value,
    // for example from an archive, leaves both untouched.
    if (streams < 0 || streams >= kStreamsChoices)
    {
        throw CVxException("");
    }
    g_previewStreams = streams;
    SetPreviewStreamsMask(kStreamsMasks[streams]);
}

int CKeldraSourcePreviewModel::GetPreviewZoom()
{
    return g_previewZoom;
}

void CKeldraSourcePreviewModel::SetPreviewZoom(int zoom)
{
    if (zoom == g_previewZoom)
    {
        return;
    }
    g_previewZoom = zoom;
    // The zoom is only stored and announced; the capture control is not told, so applying it is up
    // to the observers.
    m_pOwner->NotifyPreviewStreamsChanged();
}

void CKeldraSourcePreviewModel::FillPreviewZoomChoices(IVxEnumeration<int>& choices)
{
    FillChoicesFromTexts(choices, ZoomTexts());
}

void CKeldraSourcePreviewModel::HoldPreview(RefPtr<CKeldraHoldPreview>& hold)
{
    // The new hold is created before the assignment lets go of whatever the caller's pointer held.
    hold = RefPtr<CKeldraHoldPreview>(new CKeldraHoldPreview(m_pOwner));
}

void CKeldraSourcePreviewModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << GetAudioRenderer() << g_previewStreams << g_previewZoom << GetPreviewSizeMode();
        return;
    }
    CString renderer;
    int streams = 0;
    int zoom = 0;
    int sizeMode = 0;
    ar >> renderer >> streams >> zoom >> sizeMode;
    // The setters run after all four values are read. If one throws, as SetPreviewStreams does
    // outside 0 to 2, the later settings keep their old values. Streams and zoom change for every
    // model in the process.
    SetAudioRenderer(renderer);
    SetPreviewStreams(streams);
    SetPreviewZoom(zoom);
    SetPreviewSizeMode(sizeMode);
}
