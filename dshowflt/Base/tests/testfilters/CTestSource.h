// Test source: one CSourceStream pin delivering numbered frames (the first 4 bytes hold the
// frame number) with times n x TEST_FRAME_TIME and a sync point on every third frame, then
// end of stream after FrameLimit frames. The pin seeks (IMediaSeeking): a new position while
// streaming flushes downstream and restarts the stream from that frame.
#pragma once

#include <streams.h>

#include "CKDAVCmnImp.h"
#include "CTestMediaSeeking.h"
#include "TestFilters.h"

class CTestSourceStream;

class CTestSource : public CSource,
                    public CPersistStream,
                    public IKMAVBase,
                    public CKDAVCmnImp,
                    public CFilterDispatchImpl<ITestSourceControl, &IID_ITestSourceControl>
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP GetClassID(CLSID* pClsID) override;

    // IKMAVBase
    STDMETHODIMP GetFilterName(BSTR* pName) override;
    // IKMMCommon helpers
    HRESULT FilterName(BSTR* pName) override;
    HRESULT OutputPinsCount(LONG* pVal) override;
    // ITestSourceControl
    STDMETHODIMP get_FrameLimit(LONG* pVal) override;
    STDMETHODIMP put_FrameLimit(LONG newVal) override;

    // CPersistStream: version 3, then the frame limit.
    DWORD GetSoftwareVersion() override { return 3; }
    HRESULT WriteToStream(IStream* pStream) override;
    HRESULT ReadFromStream(IStream* pStream) override;
    int SizeMax() override { return sizeof(LONG); }

    // Test controls.
    void SetOfferedType(const GUID& subtype, WORD bitCount);
    void SetFramePause(DWORD ms) { m_framePauseMs = ms; }
    LONGLONG LastSeekPosition() const { return m_lastSeek; }
    LONG SeekCount() const { return m_seekCount; }
    CTestSourceStream* Stream();

private:
    friend class CTestSourceStream;
    CTestSource(LPUNKNOWN pUnk, HRESULT* phr);

    volatile LONG m_frameLimit;
    GUID m_subtype;
    WORD m_bitCount;
    volatile DWORD m_framePauseMs;
    volatile LONGLONG m_lastSeek;
    volatile LONG m_seekCount;
};

class CTestSourceStream : public CSourceStream, public CTestMediaSeeking
{
public:
    CTestSourceStream(HRESULT* phr, CTestSource* pParent);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT GetMediaType(CMediaType* pmt) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;
    HRESULT FillBuffer(IMediaSample* pSample) override;
    HRESULT OnThreadCreate() override;

    // IMediaSeeking: the stream's span and the seek.
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;

private:
    CTestSource* m_pSource;
    CCritSec m_csFrame;
    LONG m_frame;
    LONG m_startFrame;
    bool m_bDiscontinuity;
};
