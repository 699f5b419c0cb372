/*
 * Turns a target object into a list of stream requests, each naming a major type, a subtype and
 * the target pin that takes it. The sample target interface is tried first, so an object that has
 * both is treated as a sample target. Both kinds read their types through RequestOf.
 */
#include "TargetStreams.h"

#include "CMediaTypeObject.h"
#include "VexoraCapture.h"

namespace {

HRESULT RequestOf(IVexoraMediaType* pType, int pin, ConvertStreamRequest& request)
{
    CMediaType type;
    const HRESULT hr = CMediaTypeObject::ReadRequest(pType, type);
    if (FAILED(hr))
    {
        return hr;
    }
    request.major = *type.Type();
    request.subtype = *type.Subtype();
    request.targetPin = pin;
    return S_OK;
}

HRESULT SampleTargetRequests(IVexoraSampleTarget* pTarget, std::vector<ConvertStreamRequest>& streams)
{
    ComPtr<IVexoraMediaType> type;
    HRESULT hr = pTarget->get_AcceptedType(type.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    ConvertStreamRequest request;
    hr = RequestOf(type.Get(), 0, request);
    if (FAILED(hr))
    {
        return hr;
    }
    // Replaces whatever the list held. A null major type is kept here, unlike in the multi-stream
    // case.
    streams.assign(1, request);
    return S_OK;
}

HRESULT MultiStreamTargetRequests(IVexoraMultiStreamTarget* pTarget, std::vector<ConvertStreamRequest>& streams)
{
    long count = 0;
    HRESULT hr = pTarget->get_StreamCount(&count);
    if (FAILED(hr))
    {
        return hr;
    }
    // Cleared before the types are read, so a failure part-way leaves just the requests gathered
    // until then; the list is complete only on S_OK.
    streams.clear();
    for (long i = 0; i < count; i++)
    {
        ComPtr<IVexoraMediaType> type;
        hr = pTarget->get_MediaType(i, type.Receive());
        ConvertStreamRequest request;
        if (SUCCEEDED(hr))
        {
            // The pin is the stream's index and not its place in the list: if the first of three
            // streams has no type, the list holds pins 1 and 2.
            hr = RequestOf(type.Get(), static_cast<int>(i), request);
        }
        if (FAILED(hr))
        {
            return hr;
        }
        // A stream without a type takes nothing.
        if (request.major != GUID_NULL)
        {
            streams.push_back(request);
        }
    }
    return S_OK;
}

} // namespace

HRESULT TargetStreamRequests(IUnknown* pTarget, std::vector<ConvertStreamRequest>& streams)
{
    CheckPointer(pTarget, E_POINTER);
    ComPtr<IVexoraSampleTarget> sampleTarget;
    if (SUCCEEDED(pTarget->QueryInterface(IID_IVexoraSampleTarget, reinterpret_cast<void**>(sampleTarget.Receive()))))
    {
        return SampleTargetRequests(sampleTarget.Get(), streams);
    }
    ComPtr<IVexoraMultiStreamTarget> multiTarget;
    const HRESULT hr =
        pTarget->QueryInterface(IID_IVexoraMultiStreamTarget, reinterpret_cast<void**>(multiTarget.Receive()));
    if (FAILED(hr))
    {
        return hr;
    }
    return GuardedCall([&]() { return MultiStreamTargetRequests(multiTarget.Get(), streams); }, E_OUTOFMEMORY);
}
