// The toolkit's play control (IVexoraPlayControl, and the older class's interface over the same
// object): plays one source in a CPlayGraph, shows its picture in the caller's window (or
// full screen), keeps the sound settings, selection, rate and repeat across sources, and
// reports to the caller's window by posted messages only. One lock serialises the operations;
// the watcher thread takes it only while it is not being stopped. The position is followed on
// the control's own clock from the last start, seek or pause, at the rate in effect. A run that
// starts inside the selection ends at the selection's end and goes back to (or, repeating,
// plays again from) the selection's start; any other run plays to the medium's end and goes
// back to its start. A run that ends stopped leaves its last picture in the window. A changed selection bounds the next run or seek. Releasing the last
// reference tears the graph down before it returns. A disc (not in the older class) plays through
// the platform's DVD navigator: the control then hands out a disc object over it, and posts the
// navigator's events as disc events.
#pragma once

#include <streams.h>

#include <string>

#include "CDvdEventPoster.h"
#include "CEffectChains.h"
#include "CFilterDispatchImpl.h"
#include "CFullScreenWindow.h"
#include "CNotificationTarget.h"
#include "CPlayDvd.h"
#include "CPlayGraph.h"
#include "CGraphWatcher.h"
#include "CRendererList.h"
#include "CTryLock.h"
#include "ComPtr.h"
#include "VexoraCapture.h"

class CPlayControl : public CUnknown,
                     public CFilterDispatchImpl<IVexoraPlayControlLegacy, &IID_IVexoraPlayControl>,
                     private IGraphListener
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    // The older class: the same control without disc support.
    static CUnknown* CALLBACK CreateLegacyInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CPlayControl() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Source and transport.
    STDMETHODIMP put_Source(BSTR source) override;
    STDMETHODIMP get_Source(BSTR* pSource) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Run() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP get_State(long* pState) override;
    STDMETHODIMP put_CreationOption(long option) override;
    STDMETHODIMP SetNotificationTarget(long window, long message) override;
    STDMETHODIMP put_ReplacerSetting(long setting) override;

    // Video window.
    STDMETHODIMP get_HasOwnWindow(VARIANT_BOOL* pHas) override;
    STDMETHODIMP put_VideoWindow(long window) override;
    STDMETHODIMP get_VideoWidth(long* pWidth) override;
    STDMETHODIMP get_VideoHeight(long* pHeight) override;
    STDMETHODIMP get_Stretch(VARIANT_BOOL* pStretch) override;
    STDMETHODIMP put_Stretch(VARIANT_BOOL stretch) override;
    STDMETHODIMP get_LockWindowPos(VARIANT_BOOL* pLock) override;
    STDMETHODIMP put_LockWindowPos(VARIANT_BOOL lock) override;
    STDMETHODIMP get_FullScreen(VARIANT_BOOL* pOn) override;
    STDMETHODIMP put_FullScreen(VARIANT_BOOL on) override;
    STDMETHODIMP ToggleFullScreen() override;
    STDMETHODIMP get_IsDVSource(VARIANT_BOOL* pIsDV) override;
    STDMETHODIMP get_DVSize(long* pSize) override;
    STDMETHODIMP put_DVSize(long size) override;

    // Positions.
    STDMETHODIMP get_Position(double* pSeconds) override;
    STDMETHODIMP put_Position(double seconds) override;
    STDMETHODIMP get_Duration(double* pSeconds) override;
    STDMETHODIMP get_RelativePosition(long* pPosition) override;
    STDMETHODIMP put_RelativePosition(long position) override;
    STDMETHODIMP put_SelectionStart(double seconds) override;
    STDMETHODIMP put_SelectionEnd(double seconds) override;
    STDMETHODIMP GoToStart() override;
    STDMETHODIMP GoToEnd() override;
    STDMETHODIMP StepForward() override;
    STDMETHODIMP StepBack() override;
    STDMETHODIMP HasSeekCapability(long flags, VARIANT_BOOL* pHas) override;
    STDMETHODIMP IsRateSupported(double rate, VARIANT_BOOL* pSupported) override;
    STDMETHODIMP get_Rate(double* pRate) override;
    STDMETHODIMP put_Rate(double rate) override;
    STDMETHODIMP get_PlayOnce(VARIANT_BOOL* pOnce) override;
    STDMETHODIMP put_PlayOnce(VARIANT_BOOL once) override;
    STDMETHODIMP get_BusyValue(long* pBusy) override;
    STDMETHODIMP get_DVKeepValue(long* pValue) override;
    STDMETHODIMP put_DVKeepValue(long value) override;

    // Sound.
    STDMETHODIMP get_Volume(long* pVolume) override;
    STDMETHODIMP put_Volume(long volume) override;
    STDMETHODIMP get_Balance(long* pBalance) override;
    STDMETHODIMP put_Balance(long balance) override;
    STDMETHODIMP get_Mute(VARIANT_BOOL* pMute) override;
    STDMETHODIMP put_Mute(VARIANT_BOOL mute) override;

    // Streams.
    STDMETHODIMP get_RenderedStreams(long* pMask) override;
    STDMETHODIMP get_UnrenderedStreams(long* pMask) override;
    STDMETHODIMP get_UnrenderedVideoSubtype(BSTR* pText) override;
    STDMETHODIMP get_UnrenderedAudioSubtype(BSTR* pText) override;
    STDMETHODIMP get_UnrenderedVideoFourCC(long* pFourCC) override;
    STDMETHODIMP get_Captions(VARIANT_BOOL* pOn) override;
    STDMETHODIMP put_Captions(VARIANT_BOOL on) override;

    // Dialogs, effects, renderers and the disc.
    STDMETHODIMP HasPropertyDialog(long kind, VARIANT_BOOL* pHas) override;
    STDMETHODIMP ShowPropertyDialog(long kind, long ownerWindow) override;
    STDMETHODIMP get_RegisteredAudioEffects(IVexoraProcessorList** ppList) override;
    STDMETHODIMP get_RegisteredVideoEffects(IVexoraProcessorList** ppList) override;
    STDMETHODIMP get_SelectedAudioEffects(IVexoraProcessorList** ppList) override;
    STDMETHODIMP get_SelectedVideoEffects(IVexoraProcessorList** ppList) override;
    STDMETHODIMP get_EffectFilter(long kind, IUnknown** ppFilter) override;
    STDMETHODIMP get_AudioRenderers(IVexoraRendererList** ppList) override;
    STDMETHODIMP get_MidiRenderers(IVexoraRendererList** ppList) override;
    STDMETHODIMP get_Dvd(IVexoraDvd** ppDvd) override;

    // Posts a disc event (notification kind 4) to the notification target: the record it points
    // at lives until the target window has handled it. S_FALSE without a target.
    HRESULT PostDvdEvent(long code, LONG_PTR parameter);

private:
    CPlayControl(LPUNKNOWN pUnk, HRESULT* phr, bool legacy);

    // IGraphListener
    void OnProgressTick(HANDLE quit) override;
    bool OnGraphEnded(HRESULT result, HANDLE quit) override;
    // The navigator's disc events go to the notification target.
    void OnGraphEvent(long code, LONG_PTR param1, LONG_PTR param2) override;

    // Under the lock.
    void SetState(long state);
    HRESULT StartRun();
    void CloseSource();
    // The disc object over the open graph's navigator (nothing without one), and its end.
    HRESULT OpenDisc();
    void CloseDisc();
    // Stops the graph with the position at `position`.
    HRESULT StopAt(REFERENCE_TIME position);
    HRESULT SeekTo(REFERENCE_TIME position);
    // Takes the bounds of a run from the position now and the selection; true when the graph
    // is to be given the run's new end.
    bool TakeRunBounds();
    // The end of a run: again from the run's start while repeating, else stopped there with the
    // run's last picture held (HoldLastPicture); while a narration is recorded, paused on the last
    // picture at the end.
    void FinishRun();
    // Stopped at the run's start, the graph is left paused on the run's last picture: the
    // platform's renderer draws a picture only as it arrives, so a stopped graph leaves its window
    // black once the window has to show it again (full screen left, say). The next run, pause or
    // stop starts from the reported position as after any stop.
    void HoldLastPicture();
    REFERENCE_TIME CurrentPosition() const;
    REFERENCE_TIME DurationTime() const;
    REFERENCE_TIME ClampedToMedium(REFERENCE_TIME position) const;
    // A media time as a relative position (VexoraRelativeStart..VexoraRelativeEnd over the medium's
    // length), and back; each rounded to the nearest, so that a relative position makes the round
    // trip unchanged.
    long RelativeOf(REFERENCE_TIME position) const;
    REFERENCE_TIME TimeOfRelative(long relative) const;
    void PostPosition();
    void ApplySound();
    HRESULT ApplyWindow();
    HRESULT ShowPicture(HWND window, bool stretch, HWND drain = NULL);
    // A paused picture, or the one a stopped graph is held on, delivered again to show in the
    // picture's new place.
    void DeliverStillPicture();
    // The graph playing now (none while nothing is open), with a reference: for dialogs shown
    // without the lock.
    ComPtr<IGraphBuilder> CurrentGraph();
    // The clock position is taken as it is now, and kept.
    void HoldPosition();
    HRESULT HandRenderers(CRendererList*& pList, CRendererList* (*pMake)(), IVexoraRendererList** ppList);

    const bool m_legacy;
    CTryLock m_lock;
    CPlayGraph m_graph;
    CGraphWatcher m_watcher;
    CNotificationTarget m_target;
    // Kind 4 goes through its own poster: its record must outlive the posted message.
    CDvdEventPoster m_dvdEvents;
    // The disc object while a disc is open (one reference held).
    CPlayDvd* m_pDvd;
    CFullScreenWindow m_fullScreen;
    CEffectChains m_effects;
    // The renderer collections, made when first asked for (each holds a reference).
    CRendererList* m_pAudioRenderers;
    CRendererList* m_pMidiRenderers;
    std::wstring m_source;
    long m_state;

    // Position: the media time at the last start, seek or pause, and the clock then.
    REFERENCE_TIME m_basePosition;
    LONGLONG m_baseClock;
    double m_rate;
    bool m_playOnce;
    REFERENCE_TIME m_selectionStart;
    REFERENCE_TIME m_selectionEnd;
    // Where the current (or last) run goes back to and where it ends; the end the graph has.
    REFERENCE_TIME m_runStart;
    REFERENCE_TIME m_runEnd;
    REFERENCE_TIME m_graphStop;
    // While stopped, whether the graph is held paused on a picture, and where that picture is.
    bool m_holdingPicture;
    REFERENCE_TIME m_heldPicture;

    HWND m_videoWindow;
    bool m_stretch;
    bool m_lockWindowPos;
    bool m_captions;
    long m_dvSize;
    long m_volume;
    long m_balance;
    bool m_mute;
    long m_creationOption;
    long m_replacerSetting;
};
