// The output pin "XForm Out" of the codec filters: a transform output pin that can also be
// reconnected while the graph runs (IPinFlowControl; the filter holds the pin for each delivery
// with a CPinUse of FlowControl()), whose seeking goes upstream through a pass-through that
// keeps the filter's frame position, and which answers IAMVideoCompression with the filter's.
#pragma once

#include <streams.h>

#include "CPinFlowControl.h"

class CCodecTransformFilter;

class CCodecTransformOutputPin : public CTransformOutputPin, public IPinFlowControl
{
public:
    CCodecTransformOutputPin(CCodecTransformFilter* pFilter, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPinFlowControl
    STDMETHODIMP Block(DWORD dwBlockFlags, HANDLE hEvent) override;

    HRESULT Inactive() override;

    CPinFlowControl& FlowControl() { return m_flowControl; }

private:
    CPinFlowControl m_flowControl;
};
