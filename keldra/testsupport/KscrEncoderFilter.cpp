#include "KscrEncoderFilter.h"

#include "CaptureTestSupport.h"

HRESULT CreateKscrEncoder(ComPtr<IBaseFilter>& encoder)
{
    ComPtr<IBindCtx> context;
    HRESULT hr = CreateBindCtx(0, context.Receive());
    if (FAILED(hr))
        return hr;
    ULONG eaten = 0;
    ComPtr<IMoniker> moniker;
    hr = MkParseDisplayName(context.Get(), kKscrEncoderMoniker, &eaten, moniker.Receive());
    if (FAILED(hr))
        return hr;
    return moniker->BindToObject(context.Get(), nullptr, IID_IBaseFilter, reinterpret_cast<void**>(encoder.Receive()));
}
