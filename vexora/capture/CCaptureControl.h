// The toolkit's capture control (IVexoraCapture). It keeps the selected devices and
// compressors (binding a device only when it is selected here), the target and the capture
// settings, runs preview and capture graphs (CCaptureGraph) and reports to the caller's window
// by posted messages. One lock serialises the operations; the state is an atomic value read
// without it, so any thread (a capture filter's streaming thread included) can read it while
// another stops the graph. The free-threaded marshaler is aggregated, so the control is
// reached directly from every apartment. Releasing the last reference tears the graph down
// before it returns.
#pragma once

#include <streams.h>

#include <string>

#include "CCaptureGraph.h"
#include "CDeviceList.h"
#include "CFilterDispatchImpl.h"
#include "CGraphWatcher.h"
#include "CNotificationTarget.h"
#include "CTryLock.h"
#include "ComPtr.h"
#include "IDeviceSelector.h"
#include "ReservedMethods.h"
#include "VexoraCapture.h"

class CCaptureControl : public CUnknown,
                        public CFilterDispatchImpl<IVexoraCapture, &IID_IVexoraCapture>,
                        private IDeviceSelector,
                        private IGraphListener
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CCaptureControl() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Recording.
    STDMETHODIMP Start(long mode) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Prepare(long mode) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Resume() override;
    STDMETHODIMP CaptureOneFrame() override;
    STDMETHODIMP AfterStop() override;
    STDMETHODIMP CanCaptureInMode(long mode, VARIANT_BOOL* pCan) override;
    STDMETHODIMP get_State(long* pState) override;
    STDMETHODIMP SetNotificationTarget(long window, long message) override;
    STDMETHODIMP get_DroppedFrames(long* pCount) override;
    STDMETHODIMP get_CapturedFrames(long* pCount) override;
    STDMETHODIMP get_Duration(double* pSeconds) override;
    STDMETHODIMP get_RecordedTime(double* pSeconds) override;
    STDMETHODIMP get_CaptureResult(long* pResult) override;
    STDMETHODIMP PreallocateFile(long megabytes) override;

    // Target and capture settings.
    STDMETHODIMP get_TargetFile(BSTR* pPath) override;
    STDMETHODIMP put_TargetFile(BSTR path) override;
    STDMETHODIMP get_TargetFormat(long* pFormat) override;
    STDMETHODIMP put_TargetFormat(long format) override;
    STDMETHODIMP get_MasterStream(long* pStream) override;
    STDMETHODIMP put_MasterStream(long stream) override;
    STDMETHODIMP get_Interleave(long* pMode) override;
    STDMETHODIMP put_Interleave(long mode) override;
    STDMETHODIMP put_FrameDelay(double seconds) override;
    STDMETHODIMP put_CreationOption(long option) override;

    // Values kept for the caller.
    STDMETHODIMP get_PersistedFlagB(VARIANT_BOOL* pValue) override;
    STDMETHODIMP put_PersistedFlagB(VARIANT_BOOL value) override;
    STDMETHODIMP get_PersistedTime(double* pSeconds) override;
    STDMETHODIMP put_PersistedTime(double seconds) override;
    STDMETHODIMP get_PersistedFlagA(VARIANT_BOOL* pValue) override;
    STDMETHODIMP put_PersistedFlagA(VARIANT_BOOL value) override;
    STDMETHODIMP get_PersistedRealA(double* pValue) override;
    STDMETHODIMP put_PersistedRealA(double value) override;
    STDMETHODIMP put_PropertyPageShown(VARIANT_BOOL shown) override;
    STDMETHODIMP put_PageSettingsFlag(VARIANT_BOOL value) override;

    // Preview.
    STDMETHODIMP get_PreviewOn(VARIANT_BOOL* pOn) override;
    STDMETHODIMP put_PreviewOn(VARIANT_BOOL on) override;
    STDMETHODIMP put_PreviewWindow(long window) override;
    STDMETHODIMP put_PreviewStreamsMask(long mask) override;
    STDMETHODIMP get_PreviewSizeMode(long* pMode) override;
    STDMETHODIMP put_PreviewSizeMode(long mode) override;
    STDMETHODIMP get_AudioPreviewTap(long* pTap) override;
    STDMETHODIMP put_AudioPreviewTap(long tap) override;
    STDMETHODIMP IsTapAvailable(long streamChoice, long tap, VARIANT_BOOL* pAvailable) override;

    // Devices, compressors and their pages.
    STDMETHODIMP get_AudioDevices(IVexoraDeviceList** ppList) override;
    STDMETHODIMP get_VideoDevices(IVexoraDeviceList** ppList) override;
    STDMETHODIMP get_AudioCompressors(IVexoraDeviceList** ppList) override;
    STDMETHODIMP get_VideoCompressors(IVexoraDeviceList** ppList) override;
    STDMETHODIMP get_AudioRenderers(IVexoraDeviceList** ppList) override;
    STDMETHODIMP get_VideoSizes(IVexoraSizeList** ppList) override;
    STDMETHODIMP get_VideoDeviceInfo(IVexoraDeviceInfo** ppInfo) override;
    STDMETHODIMP get_VideoSource(long index, IUnknown** ppSource) override;
    STDMETHODIMP HasPropertyPage(long kind, VARIANT_BOOL* pHas) override;
    STDMETHODIMP ShowPropertyPage(long kind, long parentWindow) override;

    VEXORA_RESERVED(13)
    VEXORA_RESERVED(14)
    VEXORA_RESERVED(26)
    VEXORA_RESERVED(31)
    VEXORA_RESERVED(33)
    VEXORA_RESERVED(34)
    VEXORA_RESERVED(35)
    VEXORA_RESERVED(37)
    VEXORA_RESERVED(40)
    VEXORA_RESERVED(43)
    VEXORA_RESERVED(45)
    VEXORA_RESERVED(46)
    VEXORA_RESERVED(47)
    VEXORA_RESERVED(50)
    VEXORA_RESERVED(54)
    VEXORA_RESERVED(55)
    VEXORA_RESERVED(56)
    VEXORA_RESERVED(59)
    VEXORA_RESERVED(60)
    VEXORA_RESERVED(61)
    VEXORA_RESERVED(62)
    VEXORA_RESERVED(63)
    VEXORA_RESERVED(64)
    VEXORA_RESERVED(65)
    VEXORA_RESERVED(66)
    VEXORA_RESERVED(67)
    VEXORA_RESERVED(68)
    VEXORA_RESERVED(69)
    VEXORA_RESERVED(70)
    VEXORA_RESERVED(71)
    VEXORA_RESERVED(72)
    VEXORA_RESERVED(73)
    VEXORA_RESERVED(77)
    VEXORA_RESERVED(78)
    VEXORA_RESERVED(79)
    VEXORA_RESERVED(80)
    VEXORA_RESERVED(81)
    VEXORA_RESERVED(83)
    VEXORA_RESERVED(89)
    VEXORA_RESERVED(90)
    VEXORA_RESERVED(92)
    VEXORA_RESERVED(93)
    VEXORA_RESERVED(97)
    VEXORA_RESERVED(99)
    VEXORA_RESERVED(100)
    VEXORA_RESERVED(101)
    VEXORA_RESERVED(102)
    VEXORA_RESERVED(103)
    VEXORA_RESERVED(104)
    VEXORA_RESERVED(105)
    VEXORA_RESERVED(106)
    VEXORA_RESERVED(107)
    VEXORA_RESERVED(108)
    VEXORA_RESERVED(109)
    VEXORA_RESERVED(110)
    VEXORA_RESERVED(112)
    VEXORA_RESERVED(113)
    VEXORA_RESERVED(114)
    VEXORA_RESERVED(115)
    VEXORA_RESERVED(116)
    VEXORA_RESERVED(117)
    VEXORA_RESERVED(118)
    VEXORA_RESERVED(119)
    VEXORA_RESERVED(120)
    VEXORA_RESERVED(121)

private:
    CCaptureControl(LPUNKNOWN pUnk, HRESULT* phr);

    // IDeviceSelector
    HRESULT SelectDevice(DeviceKind kind, const DeviceRecord* record) override;
    // IGraphListener
    void OnGraphEnded(HRESULT hr, HANDLE quit) override;
    void OnProgressTick() override;

    HRESULT ListOf(DeviceKind kind, IVexoraDeviceList** ppList);
    HRESULT SelectFilter(const DeviceRecord* record, ComPtr<IBaseFilter>& filter, std::wstring& name);
    HRESULT SelectAudioDevice(const DeviceRecord* record);
    // The object a page kind is shown for and its pages; false when the kind has none now.
    bool PageOf(long kind, ComPtr<IUnknown>& object, CAUUID& pages);
    // The PCM format the selected sound device records with.
    WAVEFORMATEX AudioDeviceFormat() const;

    // What a mode records with the current selection and format.
    bool RecordsVideo(long mode) const;
    bool RecordsAudio(long mode) const;
    bool CanCapture(long mode) const;

    void SetState(long state, bool notify);
    long IdleState() const;
    HRESULT StartPreviewGraph();
    void StopPreviewGraph();
    // Builds the preview again after a change of what it shows.
    HRESULT RestartPreview();
    // Posts the state when it is no longer `before`.
    void NotifyStateChange(long before);
    // Back to stopped or previewing after a capture or a preparation.
    void ReturnToIdle();

    HRESULT BeginCapture(long mode);
    void FailCapture(HRESULT hr);
    // Ends a running capture: stops the graph, keeps the counters and reports.
    void FinishCapture(HRESULT hrEnd);
    void CollectCounters();

    CTryLock m_lock;
    IUnknown* m_pFtm;
    CNotificationTarget m_target;
    volatile LONG m_state;

    CDeviceList* m_lists[5];
    ComPtr<IBaseFilter> m_videoDevice;
    std::wstring m_videoDeviceName;
    ComPtr<IBaseFilter> m_videoCompressor;
    std::wstring m_videoCompressorName;
    ComPtr<IBaseFilter> m_audioCompressor;
    std::wstring m_audioCompressorName;
    WORD m_acmFormatTag;
    std::wstring m_audioDeviceName;
    // A waveIn source kept for the selected sound device: its capture pin holds the format
    // the device records with, which the sound device page edits.
    ComPtr<IBaseFilter> m_audioSource;
    std::wstring m_audioRendererName;

    std::wstring m_targetFile;
    long m_targetFormat;
    long m_masterStream;
    long m_interleave;
    double m_frameDelay;
    long m_creationOption;
    VARIANT_BOOL m_persistedFlagA;
    VARIANT_BOOL m_persistedFlagB;
    double m_persistedRealA;
    double m_persistedTime;
    VARIANT_BOOL m_propertyPageShown;
    VARIANT_BOOL m_pageSettingsFlag;

    bool m_previewOn;
    HWND m_previewWindow;
    long m_previewStreamsMask;
    long m_previewSizeMode;
    long m_audioPreviewTap;

    long m_mode;
    CCaptureGraph m_graph;
    CGraphWatcher m_watcher;
    LONG m_capturedFrames;
    LONG m_droppedFrames;
    double m_duration;
    long m_captureResult;
};
