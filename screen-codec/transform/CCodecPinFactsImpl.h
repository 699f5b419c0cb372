// The pin facts that both codec filters' own dual interfaces answer alike: whether the one input
// and the one output pin are connected, and the connected video's width, height and depth. The
// interface comes in as the dispatch base, so each filter names its own interface only once.
#pragma once

#include "CCodecTransformFilter.h"
#include "GuardedCall.h"

template <class TDispatch>
class CCodecPinFactsImpl : public TDispatch
{
public:
    explicit CCodecPinFactsImpl(CCodecTransformFilter* pFilter) : m_pFactsFilter(pFilter) {}

    STDMETHODIMP get_IsKovaInputPinConnected(VARIANT_BOOL* pVal) override { return Connected(PINDIR_INPUT, pVal); }
    STDMETHODIMP get_IsKovaOutputPinConnected(VARIANT_BOOL* pVal) override { return Connected(PINDIR_OUTPUT, pVal); }
    STDMETHODIMP get_InWidth(LONG* pVal) override { return Value(PINDIR_INPUT, Video::Width, pVal); }
    STDMETHODIMP get_InHeight(LONG* pVal) override { return Value(PINDIR_INPUT, Video::Height, pVal); }
    STDMETHODIMP get_OutWidth(LONG* pVal) override { return Value(PINDIR_OUTPUT, Video::Width, pVal); }
    STDMETHODIMP get_OutHeight(LONG* pVal) override { return Value(PINDIR_OUTPUT, Video::Height, pVal); }
    STDMETHODIMP get_InBits(LONG* pVal) override { return Value(PINDIR_INPUT, Video::BitCount, pVal); }
    STDMETHODIMP get_OutBits(LONG* pVal) override { return Value(PINDIR_OUTPUT, Video::BitCount, pVal); }

private:
    using Video = CCodecTransformFilter::VideoValue;

    HRESULT Connected(PIN_DIRECTION direction, VARIANT_BOOL* pVal)
    {
        return GuardedCall([&]() { return m_pFactsFilter->IsPinConnected(direction, pVal); });
    }

    HRESULT Value(PIN_DIRECTION direction, Video value, LONG* pVal)
    {
        return GuardedCall([&]() { return m_pFactsFilter->PinVideoValue(direction, value, pVal); });
    }

    CCodecTransformFilter* m_pFactsFilter;
};
