// The play control's picture, sound, stream reports, dialogs, effects, renderers and disc.
#include "CPlayControl.h"
#include "PlayControlValues.h"

#include "CEffectsDialog.h"
#include "ComObject.h"
#include "FilterPages.h"
#include "GuidText.h"
#include "VexoraValues.h"

namespace {

// This is the lowest volume put_Volume accepts, and also the value the graph is given while muted.
// The upper bound is 0.
const long kMinVolume = -10000;
const long kMaxBalance = 10000;
const long kDVSizeDefault = 0;
// A DV size is either 0 or one of 1000 to 1003, both ends included; 999 and 1004 are refused.
const long kDVSizeFirst = 1000;
const long kDVSizeLast = 1003;

} // namespace

// The still is delivered only after the window has been attached, because it has to be drawn in
// the new place. The result tells of the attaching alone; whether the still could be shown is not
// reported.
HRESULT CPlayControl::ShowPicture(HWND window, bool stretch, HWND drain)
{
    const HRESULT hr = m_graph.AttachWindow(window, stretch, drain);
    if (SUCCEEDED(hr))
    {
        DeliverStillPicture();
    }
    return hr;
}

void CPlayControl::DeliverStillPicture()
{
    // A running graph needs nothing here, as its next picture draws itself. m_holdingPicture is
    // tested as well because the state is then stopped although the graph is paused on a picture.
    if (m_state == VexoraPlayPaused || m_holdingPicture)
    {
        // The held picture can lie elsewhere than the reported position. After a run from 2 s to 5
        // s the position is back at 2 s while the window shows the picture from the run's end, so
        // m_basePosition would bring up the wrong one.
        m_graph.ShowStill(m_holdingPicture ? m_heldPicture : m_basePosition, m_graphStop);
    }
}

HRESULT CPlayControl::ApplyWindow()
{
    // With nothing open there is no picture to place. That is a success: the callers have already
    // stored the window or the stretch in the members, where a later call finds them.
    if (!m_graph.IsOpen())
    {
        return S_OK;
    }
    // Full screen shows the picture as the caller's window does: stretched over the whole screen
    // when the caller stretches it, else in its own proportions on the black screen. A click or a
    // key there is the caller's, as it is in the caller's window: it goes to the caller's window.
    return m_fullScreen.IsShown() ? ShowPicture(m_fullScreen.Window(), m_stretch, m_videoWindow)
                                  : ShowPicture(m_videoWindow, m_stretch);
}

// The mute never overwrites m_volume, so unmuting brings the old volume back: with -600 set,
// muting sends -10000 and unmuting sends -600 again. What the graph answers is not passed on, so
// the setters succeed once their value is in range.
void CPlayControl::ApplySound()
{
    m_graph.SetVolume(m_mute ? kMinVolume : m_volume);
    m_graph.SetBalance(m_balance);
}

STDMETHODIMP CPlayControl::get_HasOwnWindow(VARIANT_BOOL* pHas)
{
    CheckPointer(pHas, E_POINTER);
    *pHas = VARIANT_FALSE;
    return S_OK;
}

// The window is kept even if attaching it fails. During full screen the picture stays on the
// screen window, and the new window becomes the one that receives its clicks and keys.
STDMETHODIMP CPlayControl::put_VideoWindow(long window)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        m_videoWindow = static_cast<HWND>(LongToHandle(window));
        return ApplyWindow();
    });
}

STDMETHODIMP CPlayControl::get_VideoWidth(long* pWidth)
{
    CheckPointer(pWidth, E_POINTER);
    CTryLockGuard guard(m_lock);
    long height = 0;
    // The graph gives both dimensions at once; the height is dropped here, as the width is in
    // get_VideoHeight.
    m_graph.VideoSize(*pWidth, height);
    return S_OK;
}

STDMETHODIMP CPlayControl::get_VideoHeight(long* pHeight)
{
    CheckPointer(pHeight, E_POINTER);
    CTryLockGuard guard(m_lock);
    long width = 0;
    m_graph.VideoSize(width, *pHeight);
    return S_OK;
}

STDMETHODIMP CPlayControl::get_Stretch(VARIANT_BOOL* pStretch)
{
    CheckPointer(pStretch, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pStretch = AsVariantBool(m_stretch);
    return S_OK;
}

STDMETHODIMP CPlayControl::put_Stretch(VARIANT_BOOL stretch)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        m_stretch = stretch != VARIANT_FALSE;
        return ApplyWindow();
    });
}

STDMETHODIMP CPlayControl::get_LockWindowPos(VARIANT_BOOL* pLock)
{
    CheckPointer(pLock, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pLock = AsVariantBool(m_lockWindowPos);
    return S_OK;
}

STDMETHODIMP CPlayControl::put_LockWindowPos(VARIANT_BOOL lock)
{
    CTryLockGuard guard(m_lock);
    m_lockWindowPos = lock != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CPlayControl::get_FullScreen(VARIANT_BOOL* pOn)
{
    CheckPointer(pOn, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pOn = AsVariantBool(m_fullScreen.IsShown());
    return S_OK;
}

STDMETHODIMP CPlayControl::put_FullScreen(VARIANT_BOOL on)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        if (on == VARIANT_FALSE)
        {
            // Leaving full screen when it is not shown is a success and leaves the picture alone.
            if (!m_fullScreen.IsShown())
            {
                return S_OK;
            }
            // The picture goes back to the caller's window before the screen window (its
            // owner until then) goes.
            const HRESULT hr = m_graph.AttachWindow(m_videoWindow, m_stretch);
            // The screen window goes even if the picture could not be moved back; that failure is
            // still returned. ApplyWindow would not do for the move, since it picks the screen
            // window for as long as IsShown is true.
            m_fullScreen.Hide();
            if (SUCCEEDED(hr))
            {
                DeliverStillPicture();
            }
            return hr;
        }
        // Full screen needs an open source with a rendered video stream; a source with sound only
        // is refused.
        if ((m_graph.RenderedMask() & VexoraPlayVideoStream) == 0 || !m_graph.IsOpen())
        {
            return VFW_E_WRONG_STATE;
        }
        // Show comes first because ApplyWindow chooses its target by IsShown, and only then
        // attaches the picture to the screen window.
        const HRESULT hr = m_fullScreen.Show(m_videoWindow);
        return SUCCEEDED(hr) ? ApplyWindow() : hr;
    });
}

// No lock is taken here, as each of the two calls takes it for itself.
STDMETHODIMP CPlayControl::ToggleFullScreen()
{
    VARIANT_BOOL on = VARIANT_FALSE;
    get_FullScreen(&on);
    return put_FullScreen(on != VARIANT_FALSE ? VARIANT_FALSE : VARIANT_TRUE);
}

STDMETHODIMP CPlayControl::get_IsDVSource(VARIANT_BOOL* pIsDV)
{
    CheckPointer(pIsDV, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pIsDV = AsVariantBool(m_graph.IsDV());
    return S_OK;
}

// Without a DV source the answer is 0, even if put_DVSize has stored another size in m_dvSize.
STDMETHODIMP CPlayControl::get_DVSize(long* pSize)
{
    CheckPointer(pSize, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pSize = m_graph.IsDV() ? m_dvSize : 0;
    return S_OK;
}

STDMETHODIMP CPlayControl::put_DVSize(long size)
{
    if (size != kDVSizeDefault && (size < kDVSizeFirst || size > kDVSizeLast))
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        // The size is stored before the source is looked at, so setting it without a DV source
        // succeeds and only keeps the value.
        m_dvSize = size;
        if (!m_graph.IsDV())
        {
            return S_OK;
        }
        // The decoder changes its size while stopped; the caller puts back the position it
        // kept and runs or pauses again.
        HoldPosition();
        // The held picture does not outlast the change of size. The flag is cleared, and the state
        // set to stopped, before ApplyWindow, which would otherwise have DeliverStillPicture ask
        // for a still.
        m_holdingPicture = false;
        const HRESULT hr = m_graph.SetDVResolution(size);
        // The control counts as stopped even if the new size was refused. The caller gets the
        // result of the size change, not that of placing the picture again.
        SetState(VexoraPlayStopped);
        ApplyWindow();
        return hr;
    });
}

STDMETHODIMP CPlayControl::get_Volume(long* pVolume)
{
    CheckPointer(pVolume, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pVolume = m_volume;
    return S_OK;
}

STDMETHODIMP CPlayControl::put_Volume(long volume)
{
    // The range is checked before anything is stored, so a refused value leaves the old volume in
    // force. Both -10000 and 0 are accepted.
    if (volume < kMinVolume || volume > 0)
    {
        return E_INVALIDARG;
    }
    CTryLockGuard guard(m_lock);
    m_volume = volume;
    // While muted this sends the floor again, so the new volume is not heard until the mute is
    // taken off.
    ApplySound();
    return S_OK;
}

STDMETHODIMP CPlayControl::get_Balance(long* pBalance)
{
    CheckPointer(pBalance, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pBalance = m_balance;
    return S_OK;
}

STDMETHODIMP CPlayControl::put_Balance(long balance)
{
    // Both ends are accepted, -10000 as well as 10000.
    if (balance < -kMaxBalance || balance > kMaxBalance)
    {
        return E_INVALIDARG;
    }
    CTryLockGuard guard(m_lock);
    m_balance = balance;
    ApplySound();
    return S_OK;
}

STDMETHODIMP CPlayControl::get_Mute(VARIANT_BOOL* pMute)
{
    CheckPointer(pMute, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pMute = AsVariantBool(m_mute);
    return S_OK;
}

STDMETHODIMP CPlayControl::put_Mute(VARIANT_BOOL mute)
{
    CTryLockGuard guard(m_lock);
    m_mute = mute != VARIANT_FALSE;
    ApplySound();
    return S_OK;
}

STDMETHODIMP CPlayControl::get_RenderedStreams(long* pMask)
{
    CheckPointer(pMask, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pMask = m_graph.RenderedMask();
    return S_OK;
}

STDMETHODIMP CPlayControl::get_UnrenderedStreams(long* pMask)
{
    CheckPointer(pMask, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pMask = m_graph.Unrendered().mask;
    return S_OK;
}

STDMETHODIMP CPlayControl::get_UnrenderedVideoSubtype(BSTR* pText)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        return CopyToBstr(GuidText(m_graph.Unrendered().videoSubtype), pText);
    });
}

STDMETHODIMP CPlayControl::get_UnrenderedAudioSubtype(BSTR* pText)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        return CopyToBstr(GuidText(m_graph.Unrendered().audioSubtype), pText);
    });
}

STDMETHODIMP CPlayControl::get_UnrenderedVideoFourCC(long* pFourCC)
{
    CheckPointer(pFourCC, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pFourCC = static_cast<long>(m_graph.Unrendered().videoFourCC);
    return S_OK;
}

STDMETHODIMP CPlayControl::get_Captions(VARIANT_BOOL* pOn)
{
    CheckPointer(pOn, E_POINTER);
    CTryLockGuard guard(m_lock);
    *pOn = AsVariantBool(m_captions);
    return S_OK;
}

STDMETHODIMP CPlayControl::put_Captions(VARIANT_BOOL on)
{
    CTryLockGuard guard(m_lock);
    // Kept for the next source too: an open starts the caption decoder in this state.
    m_captions = on != VARIANT_FALSE;
    const HRESULT hr = m_graph.ShowCaptions(m_captions);
    // Success codes other than S_OK are flattened to S_OK. On a failure m_captions still keeps the
    // state asked for.
    return FAILED(hr) ? hr : S_OK;
}

// The kind chooses one of three routes: the two effects dialogs always exist, the decompressor and
// splitter kinds are looked up in the open graph, and any other kind is left to m_effects to
// recognise.
STDMETHODIMP CPlayControl::HasPropertyDialog(long kind, VARIANT_BOOL* pHas)
{
    CheckPointer(pHas, E_POINTER);
    *pHas = VARIANT_FALSE;
    return GuardedCall([&]() -> HRESULT {
        if (kind == VexoraAudioEffectsDialog || kind == VexoraVideoEffectsDialog)
        {
            *pHas = VARIANT_TRUE;
            return S_OK;
        }
        if (kind == VexoraVideoDecompressorDialog || kind == VexoraAudioDecompressorDialog ||
            kind == VexoraMpegSplitterDialog)
        {
            // The lock is free again once CurrentGraph returns; this reference keeps the graph
            // alive while its filters are searched, even if the source is closed meanwhile.
            ComPtr<IGraphBuilder> graph = CurrentGraph();
            BOOL has = FALSE;
            // No open graph and a failed search both answer "no" with S_OK, whereas an effect kind
            // that m_effects refuses returns its error.
            if (graph && SUCCEEDED(HasPagesOfKind(graph.Get(), kind, &has)))
            {
                *pHas = AsVariantBool(has != FALSE);
            }
            return S_OK;
        }
        ComPtr<IUnknown> filter;
        const HRESULT hr = m_effects.EffectFilter(kind, filter.Receive());
        if (FAILED(hr))
        {
            return hr;
        }
        *pHas = AsVariantBool(HasFilterPages(filter.Get()));
        return S_OK;
    });
}

STDMETHODIMP CPlayControl::ShowPropertyDialog(long kind, long ownerWindow)
{
    // The dialogs are modal: the control's lock is not held while they show.
    return GuardedCall([&]() -> HRESULT {
        const HWND owner = static_cast<HWND>(LongToHandle(ownerWindow));
        if (kind == VexoraAudioEffectsDialog || kind == VexoraVideoEffectsDialog)
        {
            const EffectKind effects = kind == VexoraAudioEffectsDialog ? EffectKind::Audio : EffectKind::Video;
            ComPtr<IVexoraProcessorList> registered;
            ComPtr<IVexoraProcessorList> selected;
            // The dialog needs both the registered and the selected list, so a failure to get
            // either ends the call before anything is shown.
            HRESULT hr = m_effects.Registered(effects, registered.Receive());
            if (SUCCEEDED(hr))
            {
                hr = m_effects.Selected(effects, selected.Receive());
            }
            if (FAILED(hr))
            {
                return hr;
            }
            // The dialog is given plain pointers to the lists. The two ComPtrs above hold them
            // until Show returns, which it does only when the modal dialog is closed.
            CEffectsDialog dialog(effects == EffectKind::Audio ? CEffectsDialog::Kind::Audio
                                                               : CEffectsDialog::Kind::Video,
                                  registered.Get(), selected.Get(), m_effects.FilterSource(effects));
            return dialog.Show(owner);
        }
        if (kind == VexoraVideoDecompressorDialog || kind == VexoraAudioDecompressorDialog ||
            kind == VexoraMpegSplitterDialog)
        {
            ComPtr<IGraphBuilder> graph = CurrentGraph();
            // With nothing open, showing a graph filter's pages is an error, while
            // HasPropertyDialog merely answers "no".
            return graph ? ShowPagesOfKind(graph.Get(), kind, owner) : VFW_E_NOT_FOUND;
        }
        ComPtr<IUnknown> filter;
        const HRESULT hr = m_effects.EffectFilter(kind, filter.Receive());
        return SUCCEEDED(hr) ? ShowFilterPages(filter.Get(), owner) : hr;
    });
}

ComPtr<IGraphBuilder> CPlayControl::CurrentGraph()
{
    CTryLockGuard guard(m_lock);
    // The reference is taken before the guard lets go, so a close on another thread cannot free
    // the graph in between.
    return ComPtr<IGraphBuilder>(m_graph.Graph());
}

STDMETHODIMP CPlayControl::get_RegisteredAudioEffects(IVexoraProcessorList** ppList)
{
    // The effect getters go straight to m_effects without the control's lock, as the dialog
    // methods do.
    return m_effects.Registered(EffectKind::Audio, ppList);
}

STDMETHODIMP CPlayControl::get_RegisteredVideoEffects(IVexoraProcessorList** ppList)
{
    return m_effects.Registered(EffectKind::Video, ppList);
}

STDMETHODIMP CPlayControl::get_SelectedAudioEffects(IVexoraProcessorList** ppList)
{
    return m_effects.Selected(EffectKind::Audio, ppList);
}

STDMETHODIMP CPlayControl::get_SelectedVideoEffects(IVexoraProcessorList** ppList)
{
    return m_effects.Selected(EffectKind::Video, ppList);
}

STDMETHODIMP CPlayControl::get_EffectFilter(long kind, IUnknown** ppFilter)
{
    return m_effects.EffectFilter(kind, ppFilter);
}

// pList refers to the control's own member, so the list made on the first call is the one handed
// out by every later call.
HRESULT CPlayControl::HandRenderers(CRendererList*& pList, CRendererList* (*pMake)(), IVexoraRendererList** ppList)
{
    CheckPointer(ppList, E_POINTER);
    *ppList = NULL;
    CTryLockGuard guard(m_lock);
    if (pList == NULL)
    {
        pList = pMake();
        // The member stays NULL after a failure, so the next call tries again.
        if (pList == NULL)
        {
            return E_OUTOFMEMORY;
        }
    }
    *ppList = pList;
    // The caller gets a reference of its own to release; the one from making the list stays with
    // the control.
    pList->AddRef();
    return S_OK;
}

STDMETHODIMP CPlayControl::get_AudioRenderers(IVexoraRendererList** ppList)
{
    return GuardedCall([&]() { return HandRenderers(m_pAudioRenderers, &CRendererList::NewAudioList, ppList); });
}

STDMETHODIMP CPlayControl::get_MidiRenderers(IVexoraRendererList** ppList)
{
    return GuardedCall([&]() { return HandRenderers(m_pMidiRenderers, &CRendererList::NewMidiList, ppList); });
}

STDMETHODIMP CPlayControl::get_Dvd(IVexoraDvd** ppDvd)
{
    CheckPointer(ppDvd, E_POINTER);
    *ppDvd = NULL;
    CTryLockGuard guard(m_lock);
    // The test and the AddRef happen under one hold of the lock, so the disc object cannot be
    // released between them. Without an open disc the caller gets NULL and E_NOINTERFACE.
    if (m_pDvd == NULL)
    {
        return E_NOINTERFACE;
    }
    *ppDvd = m_pDvd;
    m_pDvd->AddRef();
    return S_OK;
}
