// The toolkit's multi-stream source: a source filter with one output stream per stream count,
// fed by its caller sample by sample (IVexoraMultiStreamSource). Each stream is written
// downstream by its own pin's thread, so a caller may deliver one stream whole before the next.
// It serves as a convert control's source object. The stream count changes only while the
// source is stopped, unconnected and no other call of its caller is under way.
#pragma once

#include <streams.h>

#include "CFilterDispatchImpl.h"
#include "VexoraCapture.h"

class CMultiStreamSourcePin;

class CMultiStreamSource : public CSource,
                           public CFilterDispatchImpl<IVexoraMultiStreamSource, &IID_IVexoraMultiStreamSource>
{
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP get_StreamCount(long* pCount) override;
    STDMETHODIMP put_StreamCount(long count) override;
    STDMETHODIMP get_MediaType(long stream, IVexoraMediaType** ppType) override;
    STDMETHODIMP put_MediaType(long stream, IVexoraMediaType* pType) override;
    STDMETHODIMP GetBuffer(long stream, long timeoutMs, IVexoraSample** ppSample) override;
    STDMETHODIMP Deliver(long stream, IVexoraSample* pSample, long timeoutMs) override;
    STDMETHODIMP EndStream(long stream, long timeoutMs) override;

private:
    CMultiStreamSource();

    // The pin of the stream, or NULL for an index out of range.
    CMultiStreamSourcePin* Stream(long stream);
};
