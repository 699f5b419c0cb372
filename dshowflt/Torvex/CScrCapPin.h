// The capture filter's one output pin: it keeps the capture settings (answering ITorvex),
// offers one uncompressed RGB format at the display's depth and, on its streaming thread,
// grabs the source rectangle of the screen once per frame at the set rate.
#pragma once

#include "TorvexPlatform.h"

#include <atomic>

#include "CDroppedFrameList.h"
#include "CFinderTool.h"
#include "CFrameSurface.h"
#include "CRgnWnd.h"
#include "CUserCallback.h"
#include "ScrCapAttributes.h"
#include "StoredSettings.h"

class CScrCapFilter;

// Tracked movement, resize and overlap of the captured window since the stream started.
struct _tagWINDOWOFFSETS
{
    LONG nLeftMove;
    LONG nRightMove;
    LONG nTopMove;
    LONG nBottomMove;
    LONG nLeftResize;
    LONG nRightResize;
    LONG nTopResize;
    LONG nBottomResize;
    LONG nLeftWindowOverlay;
    LONG nRightWindowOverlay;
    LONG nTopWindowOverlay;
    LONG nBottomWindowOverlay;
    BOOL bOffScreen;
};

class CScrCapPin : public CSourceStream,
                   public IAMStreamConfig,
                   public IKsPropertySet,
                   public CFilterDispatchImpl<ITorvex, &IID_ITorvex>
{
    friend class CScrCapFilter;

public:
    CScrCapPin(HRESULT* phr, CScrCapFilter* pFilter, LPCWSTR pPinName);
    ~CScrCapPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Media types and buffers.
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    STDMETHODIMP Disconnect() override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;

    // Streaming.
    HRESULT FillBuffer(IMediaSample* pSample) override;
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;
    HRESULT DoBufferProcessingLoop() override;
    STDMETHODIMP Notify(IBaseFilter* pSender, Quality q) override;

    // IAMStreamConfig
    STDMETHODIMP SetFormat(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetFormat(AM_MEDIA_TYPE** ppmt) override;
    STDMETHODIMP GetNumberOfCapabilities(int* piCount, int* piSize) override;
    STDMETHODIMP GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC) override;

    // IKsPropertySet
    STDMETHODIMP Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData, LPVOID pPropData,
                     DWORD cbPropData) override;
    STDMETHODIMP Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData, LPVOID pPropData,
                     DWORD cbPropData, DWORD* pcbReturned) override;
    STDMETHODIMP QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

    // ITorvex
    STDMETHODIMP get_CaptureSource(CaptureSourceConstants* pVal) override;
    STDMETHODIMP put_CaptureSource(CaptureSourceConstants newVal) override;
    STDMETHODIMP get_SourceWindowHandle(long* pVal) override;
    STDMETHODIMP put_SourceWindowHandle(long newVal) override;
    STDMETHODIMP get_CaptureFrameRate(float* pVal) override;
    STDMETHODIMP put_CaptureFrameRate(float newVal) override;
    STDMETHODIMP get_ShowCursor(VARIANT_BOOL* pVal) override;
    STDMETHODIMP put_ShowCursor(VARIANT_BOOL newVal) override;
    STDMETHODIMP get_CursorIcon(CursorIconConstants* pVal) override;
    STDMETHODIMP put_CursorIcon(CursorIconConstants newVal) override;
    STDMETHODIMP get_SourceWidth(long* pVal) override;
    STDMETHODIMP get_SourceHeight(long* pVal) override;
    STDMETHODIMP get_EnableRegion(VARIANT_BOOL* pVal) override;
    STDMETHODIMP put_EnableRegion(VARIANT_BOOL newVal) override;
    STDMETHODIMP get_RegionLeft(long* pVal) override;
    STDMETHODIMP put_RegionLeft(long newVal) override;
    STDMETHODIMP get_RegionTop(long* pVal) override;
    STDMETHODIMP put_RegionTop(long newVal) override;
    STDMETHODIMP get_RegionRight(long* pVal) override;
    STDMETHODIMP put_RegionRight(long newVal) override;
    STDMETHODIMP get_RegionBottom(long* pVal) override;
    STDMETHODIMP put_RegionBottom(long newVal) override;
    STDMETHODIMP get_ConnectionStatus(VARIANT_BOOL* pVal) override;
    STDMETHODIMP SelectRegionTool() override;
    STDMETHODIMP get_ShowPanWindow(VARIANT_BOOL* pVal) override;
    STDMETHODIMP put_ShowPanWindow(VARIANT_BOOL newVal) override;
    STDMETHODIMP SelectWindowTool() override;
    STDMETHODIMP SetCallbackObject(ITorvexUserCallback* pCallbackObject, BYTE* pUserData) override;
    STDMETHODIMP get_ShowCrossLines(VARIANT_BOOL* pVal) override;
    STDMETHODIMP put_ShowCrossLines(VARIANT_BOOL newVal) override;
    STDMETHODIMP get_ShowXYPosInfo(VARIANT_BOOL* pVal) override;
    STDMETHODIMP put_ShowXYPosInfo(VARIANT_BOOL newVal) override;
    STDMETHODIMP get_ShowWHInfo(VARIANT_BOOL* pVal) override;
    STDMETHODIMP put_ShowWHInfo(VARIANT_BOOL newVal) override;
    STDMETHODIMP get_WindowCaptureOption(WindowCaptureOptionConstants* pVal) override;
    STDMETHODIMP put_WindowCaptureOption(WindowCaptureOptionConstants newVal) override;
    STDMETHODIMP get_TrackWindow(VARIANT_BOOL* pVal) override;
    STDMETHODIMP put_TrackWindow(VARIANT_BOOL newVal) override;
    STDMETHODIMP get_FillColor(long* pVal) override;
    STDMETHODIMP put_FillColor(long newVal) override;
    STDMETHODIMP get_NotifyCallback(long* pVal) override;
    STDMETHODIMP put_NotifyCallback(long newVal) override;
    STDMETHODIMP get_OnSourceClose(SourceCloseConstants* pVal) override;
    STDMETHODIMP put_OnSourceClose(SourceCloseConstants newVal) override;
    STDMETHODIMP get_OnSourceMinimize(SourceMinimizeConstants* pVal) override;
    STDMETHODIMP put_OnSourceMinimize(SourceMinimizeConstants newVal) override;
    STDMETHODIMP get_OnSourceAreaChange(SourceAreaChangeConstants* pVal) override;
    STDMETHODIMP put_OnSourceAreaChange(SourceAreaChangeConstants newVal) override;
    STDMETHODIMP get_CustomCursor(long* pVal) override;
    STDMETHODIMP put_CustomCursor(long newVal) override;
    STDMETHODIMP ChangeSettings(VARIANT_BOOL bBegin) override;
    STDMETHODIMP CancelSourceSelection() override;

    // Settings persistence (the filter forwards IKMMCommon and IPersistStream here).
    HRESULT ExportSettings(LPCSTR pszFileName, LPCSTR pszSection);
    HRESULT ImportSettings(LPCSTR pszFileName, LPCSTR pszSection);
    HRESULT LoadFromMemory(const BYTE* pMem);
    HRESULT WriteToMemory(BYTE* pMem, long* plSize);
    void ReadConfigFromRegistry();
    void WriteConfigToRegistry();
    HRESULT WriteStreamRecord(IStream* pStream);
    HRESULT ReadStreamRecord(IStream* pStream);

    // The frame size in bytes of a width by height frame at the output depth (DWORD rows).
    LONG FrameSize(LONG width, LONG height) const;

    // Dropped-frame counters (IAMDroppedFrames of the filter).
    HRESULT GetNumDropped(long* plDropped);
    HRESULT GetNumNotDropped(long* plNotDropped);
    HRESULT GetDroppedInfo(long lSize, long* plArray, long* plNumCopied);
    HRESULT GetAverageFrameSize(long* plAverageSize);

    // Filter state changes.
    void OnFilterStop();
    void OnFilterPause();
    void OnFilterRun();

    // Runs the region tool reporting to the given callback (SelectRegionTool reports to the
    // client's callback object; the property page to its own sink).
    HRESULT RunRegionTool(ITorvexUserCallback* pCallbackObject, BYTE* pUserData);

    // The pin's lock around the settings and the frame state.
    CCritSec* SharedLock() { return &m_cSharedLock; }

    // Time per frame in 100 ns units for a frame rate.
    static REFERENCE_TIME RateToFrameTime(float fRate);

private:
    // Header, GDI objects and format.
    void InitializeBitmapHeader();
    void SetHeaderDimension();
    BOOL AllocateHeader();
    // The frame's GDI objects for the header as it is now, and the fill brush.
    void CreateObjects();
    HRESULT GeneratePalette(VIDEOINFO* pvi);
    LONG FrameWidth() const;
    LONG FrameHeight() const;
    HRESULT CurrentMediaTypeAt0(CMediaType* pmt);

    // Waits until the frame due rtDue after the stream's start is due on the clock (*pElapsed:
    // the stream time then). A command to the streaming thread -- the filter stopping, or a
    // change of settings reconnecting the pin -- ends the wait at once: FALSE, no frame is due.
    BOOL WaitForFrameTime(IReferenceClock* pClock, REFERENCE_TIME rtStreamStart, REFERENCE_TIME rtDue,
                          REFERENCE_TIME* pElapsed);

    // Frame grab.
    void DrawCaptureScreenRect(BYTE* pBuffer, LONG cbBuffer);
    void DrawOnDC(BOOL bRefresh);
    void DrawCursor(LONG x, LONG y);
    HCURSOR ActualCursor();
    void ConvertToBuffer(BYTE* pBuffer, LONG cbBuffer);
    void FillWholeBitmap();
    void SendNotifications();
    void CallNotify(NotifyCallbackConstants code);
    BOOL SourceWindowGone() const;
    BOOL SourceWindowMinimized() const;

    // Source geometry and tracking.
    BOOL UseWholeWindowForm() const;
    void RefreshVisibleRect();
    void GetAllWindow();
    void GetVisibleWindow();
    void GetWindowOffsets();
    void FindInitOverlay();
    void FillUncoveredStrips();
    RECT CurrentSourceRect() const;

    // Settings helpers.
    void ResetRegion(LONG width, LONG height);
    void ResetInitOverlays();
    HRESULT LoadStockCursor(LONG icon);
    void ValidateCoordinates();
    POINT SourceOrigin() const;
    // The captured rectangle on the screen: the source's origin plus the region.
    RECT ScreenRectangle() const;
    HRESULT ReconnectGraph(BOOL bRestart);
    void RunToolLoop(HWND hTool);
    BOOL IsFilterPausedWaiting();

    // The persistent-stream record of the settings as they are (the region as captured on the
    // screen), and a record read back into them.
    StreamRecordSettings StreamRecord() const;
    void ApplyStreamRecord(const StreamRecordSettings& settings);

    // Settings.
    CaptureSourceConstants m_CaptSource;
    LONG m_lWndHandle;
    LONG m_lLeft;
    LONG m_lTop;
    LONG m_lRight;
    LONG m_lBottom;
    LONG m_lSourceWidth;
    LONG m_lSourceHeight;
    HCURSOR m_hCursorIcon;
    CursorIconConstants m_CursorIcon;
    float m_fFrameRate;
    BOOL m_bEnableRgn;
    BOOL m_bShowCursor;
    BOOL m_bShowPanWindow;
    BOOL m_bShowCrossLines;
    BOOL m_bShowXYPosInfo;
    BOOL m_bShowWHInfo;
    BOOL m_bTrackWindow;
    COLORREF m_crFillColor;
    LONG m_NotifyCallback;
    SourceCloseConstants m_OnSourceClose;
    SourceMinimizeConstants m_OnSourceMinimize;
    SourceAreaChangeConstants m_OnSourceAreaChange;
    WindowCaptureOptionConstants m_WndCapOption;
    HCURSOR m_hCustomCursor;
    BYTE* m_pUserData;
    ITorvexUserCallback* m_pCallbackObject;
    HANDLE m_hSetCBEvent;

    // Engine state. The flags are written by the graph's thread and read by the streaming thread.
    std::atomic<bool> m_bPassOneSample;
    std::atomic<bool> m_bPauseTimeCompensate;
    std::atomic<bool> m_bToStop;
    LONG m_lProp;
    CCritSec m_cSharedLock;
    CUserCallback m_UserCallback;
    CDroppedFrameList m_droppedFrames;
    RECT m_rcOrgnRect;
    RECT m_rcVisibleWnd;
    LONG m_lLeftDest;
    LONG m_lTopDest;
    LONG m_lRightDest;
    LONG m_lBottomDest;
    LONG m_lLeftWnd;
    LONG m_lTopWnd;
    CFrameSurface m_surface;
    HBRUSH m_hBrush;
    WORD m_lInBitsPerPixel;
    WORD m_lOutBitsPerPixel;
    LONG m_lRgnWidth;
    LONG m_lRgnHeight;
    LONG m_lInitTopOverlay;
    LONG m_lInitBottomOverlay;
    LONG m_lInitLeftOverlay;
    LONG m_lInitRightOverlay;
    BITMAPINFOHEADER* m_pbiBitmap;
    HGLOBAL m_hbiBitmap;
    DWORD m_cbHeader;
    _tagWINDOWOFFSETS m_WindowOffsets;
    RECT m_rcPreviousRect;
    LONGLONG m_lFrame;
    BOOL m_bStopNotify;
    BOOL m_bEnableSelectionTool;
    std::atomic<bool> m_bDisableFillBuffer;
    HMODULE m_hUSER32DLL;
    BOOL(WINAPI* m_pGetCurosrInfoFun)(PCURSORINFO);
    REFERENCE_TIME m_rtRepeatTime;
    REFERENCE_TIME m_rtGraphStart;
    CRgnWnd m_rgnWnd;
    CFinderTool m_fndTool;

    CScrCapFilter* m_pScrCapFilter;
};
