#include "CPlayCaptions.h"

#include <algorithm>
#include <vector>

#include "GraphPins.h"

HRESULT CPlayCaptions::CreateDecoder(ComPtr<IBaseFilter>& decoder)
{
    // Made by its class alone: a graph's own search would take any filter that claims the type,
    // and only this one answers for the drawing of the captions.
    HRESULT hr = CoCreateInstance(CLSID_Line21Decoder, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(decoder.Receive()));
    ComPtr<IAMLine21Decoder> control;
    if (SUCCEEDED(hr))
    {
        hr = decoder.As(IID_IAMLine21Decoder, control);
    }
    if (FAILED(hr))
    {
        decoder.Reset();
    }
    return hr;
}

HRESULT CPlayCaptions::Render(IGraphBuilder* pGraph, IPin* pPin, IBaseFilter* pDecoder, IBaseFilter* pMixer)
{
    HRESULT hr = pGraph->AddFilter(pDecoder, L"Line 21 Decoder");
    if (FAILED(hr))
    {
        return hr;
    }
    const std::vector<ComPtr<IPin>> inputs = FilterPins(pDecoder, PINDIR_INPUT);
    const std::vector<ComPtr<IPin>> outputs = FilterPins(pDecoder, PINDIR_OUTPUT);
    hr = inputs.empty() || outputs.empty() ? VFW_E_CANNOT_RENDER : pGraph->Connect(pPin, inputs.front().Get());
    if (SUCCEEDED(hr))
    {
        // Mixed into the picture where its renderer took a second input, else drawn by a renderer
        // of their own.
        ComPtr<IPin> mixerInput;
        const bool mixed = pMixer != NULL && SUCCEEDED(FindFreePin(pMixer, PINDIR_INPUT, mixerInput.Receive())) &&
                           SUCCEEDED(pGraph->Connect(outputs.front().Get(), mixerInput.Get()));
        hr = mixed ? S_OK : pGraph->Render(outputs.front().Get());
    }
    if (FAILED(hr))
    {
        pGraph->RemoveFilter(pDecoder);
        return hr;
    }
    ComPtr<IBaseFilter> decoder(pDecoder);
    return decoder.As(IID_IAMLine21Decoder, m_decoder);
}

void CPlayCaptions::TakeOwnRenderer(IBaseFilter* pRenderer)
{
    if (m_ownWindow)
    {
        return;
    }
    ComPtr<IBaseFilter> renderer(pRenderer);
    if (SUCCEEDED(renderer.As(IID_IVideoWindow, m_ownWindow)))
    {
        // It would show a window of its own as the graph runs.
        m_ownWindow->put_AutoShow(OAFALSE);
        m_ownWindow->put_Visible(OAFALSE);
    }
}

HRESULT CPlayCaptions::Show(bool on)
{
    if (!m_decoder)
    {
        return S_FALSE;
    }
    m_on = on;
    const HRESULT hr = m_decoder->SetServiceState(on ? AM_L21_CCSTATE_On : AM_L21_CCSTATE_Off);
    PlaceOwnWindow();
    return hr;
}

void CPlayCaptions::Place(HWND host, const RECT& picture)
{
    m_host = host;
    m_picture = picture;
    PlaceOwnWindow();
}

void CPlayCaptions::Teardown()
{
    if (m_ownWindow)
    {
        m_ownWindow->put_Visible(OAFALSE);
        m_ownWindow->put_Owner(0);
        m_ownWindow.Reset();
    }
    m_decoder.Reset();
    m_on = false;
    m_host = NULL;
}

void CPlayCaptions::PlaceOwnWindow()
{
    if (!m_ownWindow || (m_on && m_host != NULL && SUCCEEDED(PutOwnWindowOverPicture())))
    {
        return;
    }
    m_ownWindow->put_Visible(OAFALSE);
    if (m_host == NULL)
    {
        // Not left inside a window that may go before the graph.
        m_ownWindow->put_Owner(0);
    }
}

HRESULT CPlayCaptions::PutOwnWindowOverPicture()
{
    // Given the window again after the picture was, it lies above the picture.
    HRESULT hr = m_ownWindow->put_Owner(0);
    if (SUCCEEDED(hr))
    {
        hr = m_ownWindow->put_Owner(reinterpret_cast<OAHWND>(m_host));
    }
    if (SUCCEEDED(hr))
    {
        hr = m_ownWindow->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    long width = 0;
    long height = 0;
    ComPtr<IBasicVideo> video;
    if (FAILED(m_ownWindow.As(IID_IBasicVideo, video)) || FAILED(video->get_VideoWidth(&width)) ||
        FAILED(video->get_VideoHeight(&height)) || width <= 0 || height <= 0)
    {
        return VFW_E_NOT_CONNECTED;
    }
    const long placeWidth = m_picture.right - m_picture.left;
    const long placeHeight = m_picture.bottom - m_picture.top;
    const long captionHeight =
        static_cast<long>(std::min<LONGLONG>(placeHeight, static_cast<LONGLONG>(placeWidth) * height / width));
    hr = m_ownWindow->SetWindowPosition(m_picture.left, m_picture.bottom - captionHeight, placeWidth, captionHeight);
    return SUCCEEDED(hr) ? m_ownWindow->put_Visible(OATRUE) : hr;
}
