/*
 * Extends a chain of filters by one step: the filter is added to the graph, its first free input
 * is joined to the given output pin, and its free output comes back as the pin to continue from.
 * AddSoundDecoder chooses that step by the sound's format tag.
 */
#include "GraphTransforms.h"

#include <mmreg.h>

#include "ComPtr.h"
#include "GraphPins.h"

namespace {

// The speech codec's decoder filter and the format tag it decodes.
const CLSID CLSID_SpeechDecoder = {0xE2B7DB79, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
const WORD kSpeechFormatTag = 0x514B;

} // namespace

HRESULT AddTransform(IGraphBuilder* pGraph, IBaseFilter* pFilter, LPCWSTR name, IPin* pOut, IPin** ppNext,
                     TransformConnection connection)
{
    HRESULT hr = pGraph->AddFilter(pFilter, name);
    if (FAILED(hr))
    {
        return hr;
    }
    ComPtr<IPin> in;
    hr = FindFreePin(pFilter, PINDIR_INPUT, in.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    // ConnectDirect joins just these two pins, while Connect may put other filters between them to
    // make the types fit.
    hr = connection == TransformConnection::Direct ? pGraph->ConnectDirect(pOut, in.Get(), NULL)
                                                   : pGraph->Connect(pOut, in.Get());
    if (FAILED(hr))
    {
        return hr;
    }
    // Looked up after the connection, since a filter may offer its output only once its input is
    // connected. A filter without a free output makes the call fail although it is already
    // connected.
    return FindFreePin(pFilter, PINDIR_OUTPUT, ppNext);
}

HRESULT AddTransform(IGraphBuilder* pGraph, REFCLSID clsid, LPCWSTR name, IPin* pOut, IPin** ppNext)
{
    ComPtr<IBaseFilter> filter;
    const HRESULT hr = CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                        reinterpret_cast<void**>(filter.Receive()));
    if (FAILED(hr))
    {
        return hr;
    }
    return AddTransform(pGraph, filter.Get(), name, pOut, ppNext);
}

HRESULT AddSoundDecoder(IGraphBuilder* pGraph, IPin* pOut, WORD formatTag, IPin** ppNext)
{
    // Plain PCM needs no decoder, so the same pin is handed back. It gets a reference of its own,
    // and the caller releases the result alike in every case.
    if (formatTag == WAVE_FORMAT_PCM)
    {
        *ppNext = pOut;
        pOut->AddRef();
        return S_OK;
    }
    if (formatTag == kSpeechFormatTag)
    {
        return AddTransform(pGraph, CLSID_SpeechDecoder, L"Speech decoder", pOut, ppNext);
    }
    // Any other tag goes to the ACM wrapper, and the connection fails if no installed codec takes
    // the format.
    return AddTransform(pGraph, CLSID_ACMWrapper, L"ACM decoder", pOut, ppNext);
}
