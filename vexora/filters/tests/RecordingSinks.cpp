#include "RecordingSinks.h"

#include <algorithm>

#include "WaitUntil.h"

CTestRecordingSink* CreateHeldRecordingSink(ComPtr<IBaseFilter>& holder)
{
    CTestRecordingSink* pSink = CTestRecordingSink::Create();
    *holder.Receive() = pSink != NULL ? pSink->Filter() : NULL;
    return pSink;
}

HRESULT RunUntilSinksEnd(CTestGraph& graph, const std::vector<CTestRecordingSink*>& sinks, DWORD timeoutMs)
{
    ComPtr<IMediaEvent> events;
    HRESULT hr = graph.Graph()->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(events.Receive()));
    if (FAILED(hr))
    {
        return hr;
    }
    hr = graph.Run();
    if (FAILED(hr))
    {
        graph.Stop();
        return hr;
    }
    HRESULT aborted = S_OK;
    const auto endedOrAborted = [&] {
        long code = 0;
        LONG_PTR p1 = 0;
        LONG_PTR p2 = 0;
        while (events->GetEvent(&code, &p1, &p2, 0) == S_OK)
        {
            if (code == EC_ERRORABORT)
            {
                aborted = static_cast<HRESULT>(p1);
            }
            else if (code == EC_USERABORT)
            {
                aborted = E_ABORT;
            }
            events->FreeEventParams(code, p1, p2);
        }
        return FAILED(aborted) || std::all_of(sinks.begin(), sinks.end(),
                                              [](CTestRecordingSink* pSink) { return pSink->EndOfStreamCount() > 0; });
    };
    const bool done = WaitUntil(endedOrAborted, timeoutMs);
    const HRESULT hrStop = graph.Stop();
    if (FAILED(aborted))
    {
        return aborted;
    }
    return done ? hrStop : VFW_E_TIMEOUT;
}
