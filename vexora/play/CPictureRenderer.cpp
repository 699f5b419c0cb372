#include "CPictureRenderer.h"

#include "CRgb24Converter.h"
#include "ComPtr.h"
#include "GraphPins.h"
#include "GraphTransforms.h"

HRESULT CPictureRenderer::RenderToClassic(IPin* pPin) const
{
    // A renderer in the graph is the one its connection logic tries first.
    ComPtr<IBaseFilter> renderer;
    if (FAILED(CoCreateInstance(CLSID_VideoRenderer, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(renderer.Receive()))) ||
        FAILED(m_pGraph->AddFilter(renderer.Get(), L"Video Renderer")))
    {
        return m_pGraph->Render(pPin);
    }
    const HRESULT hr = m_pGraph->Render(pPin);
    if (!HasConnectedInput(renderer.Get()))
    {
        m_pGraph->RemoveFilter(renderer.Get());
    }
    return hr;
}

HRESULT CPictureRenderer::RenderThroughConverter(IPin* pPin, const CMediaType& type) const
{
    RgbSourceLayout layout;
    if (!RgbLayoutOfType(&type, &layout))
    {
        return VFW_E_CANNOT_RENDER;
    }
    ComPtr<IBaseFilter> converter;
    HRESULT hr = CreateRgb24ConverterFilter(converter.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    ComPtr<IPin> converted;
    hr = AddTransform(m_pGraph, converter.Get(), L"RGB24 Converter", pPin, converted.Receive());
    if (SUCCEEDED(hr))
    {
        hr = m_pGraph->Render(converted.Get());
    }
    if (FAILED(hr))
    {
        // Taken out with its connections: the stream stays unrendered, as the graph left it.
        m_pGraph->RemoveFilter(converter.Get());
    }
    return hr;
}
