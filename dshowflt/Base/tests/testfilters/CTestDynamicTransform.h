// Test transform on a dynamic output pin: copies RGB24 video through, refuses every other
// type, passes seeking upstream (CPosPassThru) and joins only graphs that answer
// IGraphConfig, handing the graph's IGraphConfig and its stop event to the output pin.
#pragma once

#include <streams.h>

class CTestDynamicInputPin;
class CTestDynamicOutputPin;

class CTestDynamicTransform : public CBaseFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CTestDynamicTransform() override;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;

    LONG CopiedCount() const { return m_copied; }

private:
    friend class CTestDynamicInputPin;
    friend class CTestDynamicOutputPin;
    CTestDynamicTransform(LPUNKNOWN pUnk, HRESULT* phr);

    HRESULT Deliver(IMediaSample* pSample);

    CCritSec m_csFilter;
    CCritSec m_csReceive;
    CAMEvent m_stopEvent;
    CTestDynamicInputPin* m_pInput;
    CTestDynamicOutputPin* m_pOutput;
    volatile LONG m_copied;
};
