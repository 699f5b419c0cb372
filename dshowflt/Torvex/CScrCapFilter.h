// The screen capture source filter: one capture pin, property and About pages, settings in
// the registry (read at creation, written at destruction), a persistent stream, INI files
// and memory blocks. Only one filter object exists per process.
#pragma once

#include "TorvexPlatform.h"

class CScrCapPin;

class CScrCapFilter : public ISpecifyPropertyPages,
                      public CPersistStream,
                      public CSource,
                      public IKMAVBase,
                      public IAMDroppedFrames,
                      public CKDAVCmnImp
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CScrCapFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pPages) override;
    // IKMAVBase
    STDMETHODIMP GetFilterName(BSTR* pName) override;
    // IAMDroppedFrames
    STDMETHODIMP GetNumDropped(long* plDropped) override;
    STDMETHODIMP GetNumNotDropped(long* plNotDropped) override;
    STDMETHODIMP GetDroppedInfo(long lSize, long* plArray, long* plNumCopied) override;
    STDMETHODIMP GetAverageFrameSize(long* plAverageSize) override;
    // CPersistStream
    HRESULT WriteToStream(IStream* pStream) override;
    HRESULT ReadFromStream(IStream* pStream) override;
    int SizeMax() override;
    // IPersist
    STDMETHODIMP GetClassID(CLSID* pClsID) override;
    // IKMMCommon members the filter answers
    STDMETHODIMP ExportSettings(BSTR FileName) override;
    STDMETHODIMP ImportSettings(BSTR FileName) override;
    STDMETHODIMP LoadSettings() override;
    STDMETHODIMP CommitSettings() override;
    STDMETHODIMP LoadFromMemory(BYTE* pMem) override;
    STDMETHODIMP WriteToMemory(BYTE* pMem, LONG* lSize) override;
    STDMETHODIMP get_FilterState(LONG* pVal) override;
    STDMETHODIMP get_InWidth(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InHeight(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutWidth(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutHeight(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_InBits(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutBits(LONG nPinIndex, LONG* pVal) override;
    STDMETHODIMP get_OutputPinStreamType(LONG nPinIndex, LONG* pVal) override;
    HRESULT FilterName(BSTR* pName) override;
    HRESULT InputPinsCount(LONG* pVal) override;
    HRESULT OutputPinsCount(LONG* pVal) override;
    HRESULT InputPinName(LONG nPinIndex, BSTR* pName) override;
    HRESULT OutputPinName(LONG nPinIndex, BSTR* pName) override;
    HRESULT IsKovaInputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal) override;
    HRESULT IsKovaOutputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal) override;

    // IMediaFilter: the clock is kept under the pin's lock, under which the frame loop reads it.
    STDMETHODIMP GetSyncSource(IReferenceClock** pClock) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;

private:
    CScrCapFilter(LPUNKNOWN pUnk, HRESULT* phr);

    // One connected output dimension, or -1 while unconnected.
    HRESULT OutputFormatValue(LONG nPinIndex, LONG* pVal, LONG (*pick)(const BITMAPINFOHEADER&));

    CScrCapPin* m_pPin;
    BOOL m_bSettingsLoaded;

    // Set while a filter object exists in this process.
    static volatile LONG s_lInstance;
};
