// One media sample as a sample target hands it out: a copy of the sample's bytes (an
// uncompressed frame padded with zeros to at least its row stride x height, which callers copy
// whole), its
// times in 100-ns units read and written as 32-bit halves, and its three flags. An empty one is
// the buffer a multi-stream source hands out for its caller to fill.
#pragma once

#include <streams.h>

#include <vector>

#include "CFilterDispatchImpl.h"
#include "VexoraCapture.h"

class CSampleObject : public CUnknown, public CFilterDispatchImpl<IVexoraSample, &IID_IVexoraSample>
{
public:
    // Copies the sample; `minimumBytes` is the size the data is padded to.
    static HRESULT Create(IMediaSample* pSample, size_t minimumBytes, IVexoraSample** ppSample);
    static HRESULT CreateEmpty(IVexoraSample** ppSample);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP get_Data(VARIANT* pBytes) override;
    STDMETHODIMP get_ActualLength(long* pLength) override;
    STDMETHODIMP GetTime(long* pStartLow, long* pStartHigh, long* pStopLow, long* pStopHigh) override;
    STDMETHODIMP SetTime(long startLow, long startHigh, long stopLow, long stopHigh) override;
    STDMETHODIMP ClearTime() override;
    STDMETHODIMP get_SyncPoint(VARIANT_BOOL* pValue) override;
    STDMETHODIMP put_SyncPoint(VARIANT_BOOL value) override;
    STDMETHODIMP get_Preroll(VARIANT_BOOL* pValue) override;
    STDMETHODIMP put_Preroll(VARIANT_BOOL value) override;
    STDMETHODIMP get_Discontinuity(VARIANT_BOOL* pValue) override;
    STDMETHODIMP put_Discontinuity(VARIANT_BOOL value) override;
    STDMETHODIMP SetData(long length, VARIANT bytes) override;

private:
    CSampleObject();

    static HRESULT GetFlag(bool flag, VARIANT_BOOL* pValue);

    CCritSec m_lock;
    std::vector<BYTE> m_data;
    long m_actualLength;
    bool m_hasTime;
    REFERENCE_TIME m_start;
    REFERENCE_TIME m_stop;
    bool m_sync;
    bool m_preroll;
    bool m_discontinuity;
};
