#include "MixingRenderer.h"

#include "ComPtr.h"
#include "GraphPins.h"

namespace {

HRESULT SetStreamCount(const ComPtr<IBaseFilter>& renderer, DWORD streams)
{
    ComPtr<IVMRFilterConfig9> config9;
    if (SUCCEEDED(renderer.As(IID_IVMRFilterConfig9, config9)))
    {
        return config9->SetNumberOfStreams(streams);
    }
    ComPtr<IVMRFilterConfig> config;
    const HRESULT hr = renderer.As(IID_IVMRFilterConfig, config);
    return SUCCEEDED(hr) ? config->SetNumberOfStreams(streams) : hr;
}

} // namespace

HRESULT CreateMixingRenderer(DWORD streams, IBaseFilter** ppRenderer)
{
    CheckPointer(ppRenderer, E_POINTER);
    *ppRenderer = NULL;
    ComPtr<IBaseFilter> renderer;
    HRESULT hr = CoCreateInstance(CLSID_VideoRendererDefault, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(renderer.Receive()));
    if (SUCCEEDED(hr))
    {
        hr = SetStreamCount(renderer, streams);
    }
    // A renderer may take the count and still offer a single input: it does not mix.
    if (SUCCEEDED(hr) && FilterPins(renderer.Get(), PINDIR_INPUT).size() < streams)
    {
        hr = E_NOINTERFACE;
    }
    return SUCCEEDED(hr) ? renderer.CopyTo(ppRenderer) : hr;
}
