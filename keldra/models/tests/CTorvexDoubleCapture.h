// A real capture control whose screen capture filter is seen through a test's double of ITorvex:
// a CForwardingTorvex that overrides the calls a case watches or refuses. The double is made when
// the model first asks for the filter and lives as long as this control.
#pragma once

#include <memory>

#include "CForwardingCapture.h"
#include "CForwardingTorvex.h"

template <class TorvexDouble>
class CTorvexDoubleCapture : public CForwardingCapture
{
public:
    explicit CTorvexDoubleCapture(IVexoraCapture* pReal) : CForwardingCapture(pReal) {}

    HRESULT STDMETHODCALLTYPE get_VideoSource(LONG index, IUnknown** ppSource) override
    {
        RefPtr<IUnknown> source;
        const HRESULT hr = Real()->get_VideoSource(index, source.Receive());
        RefPtr<ITorvex> real;
        if (FAILED(hr) || !source ||
            FAILED(source->QueryInterface(IID_ITorvex, reinterpret_cast<void**>(real.Receive()))))
        {
            *ppSource = source.Detach();
            return hr;
        }
        if (!torvex)
            torvex.reset(new TorvexDouble(real.Get()));
        return torvex->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppSource));
    }

    std::unique_ptr<TorvexDouble> torvex;
};
