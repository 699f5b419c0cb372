/*
 * Drives a DirectShow filter graph for tests: filters are added, joined pin to pin, run and
 * stopped. Only the graph pointer is kept; the control, event and seeking interfaces are queried
 * from it on each call. COM must be initialised on the thread before the object is made, and
 * filters must be added before they are connected.
 */
#include "CTestGraph.h"

#include "TestGraphPins.h"

namespace {

// Tries pins 0, 1, 2 and so on of one direction. When all are connected, the failure from FindPin
// that ends the search is the result.
HRESULT FreePin(IBaseFilter* filter, PIN_DIRECTION dir, ComPtr<IPin>& pin)
{
    for (int n = 0;; n++)
    {
        const HRESULT hr = FindPin(filter, dir, n, pin);
        if (FAILED(hr))
        {
            return hr;
        }
        ComPtr<IPin> peer;
        if (pin->ConnectedTo(peer.Receive()) == VFW_E_NOT_CONNECTED)
        {
            return S_OK;
        }
    }
}

} // namespace

CTestGraph::CTestGraph()
{
    CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                     reinterpret_cast<void**>(&m_graph));
}

CTestGraph::~CTestGraph()
{
    // Stopping has to come first, while m_graph is still held; the member lets go of the graph
    // only after this body.
    if (m_graph)
    {
        Stop();
    }
}

HRESULT CTestGraph::Add(IBaseFilter* filter, LPCWSTR name)
{
    if (!m_graph || filter == NULL)
    {
        return E_POINTER;
    }
    return m_graph->AddFilter(filter, name);
}

HRESULT CTestGraph::ConnectDirect(IBaseFilter* from, IBaseFilter* to)
{
    if (!m_graph || from == NULL || to == NULL)
    {
        return E_POINTER;
    }
    ComPtr<IPin> out;
    ComPtr<IPin> in;
    HRESULT hr = FreePin(from, PINDIR_OUTPUT, out);
    if (SUCCEEDED(hr))
    {
        hr = FreePin(to, PINDIR_INPUT, in);
    }
    if (SUCCEEDED(hr))
    {
        // The NULL media type leaves the format to the two pins, and ConnectDirect puts no other
        // filter between them.
        hr = m_graph->ConnectDirect(out.Get(), in.Get(), NULL);
    }
    return hr;
}

HRESULT CTestGraph::Run()
{
    ComPtr<IMediaControl> control;
    HRESULT hr = m_graph.As(IID_IMediaControl, control);
    return SUCCEEDED(hr) ? control->Run() : hr;
}

HRESULT CTestGraph::Pause()
{
    ComPtr<IMediaControl> control;
    HRESULT hr = m_graph.As(IID_IMediaControl, control);
    if (SUCCEEDED(hr))
    {
        hr = control->Pause();
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // Pausing can finish after Pause returns, so the result comes from this wait. If the change is
    // still going on after 2 seconds, it is VFW_S_STATE_INTERMEDIATE, which is a success code;
    // compare with S_OK to be sure.
    OAFilterState state = State_Stopped;
    return control->GetState(2000, &state);
}

HRESULT CTestGraph::Stop()
{
    ComPtr<IMediaControl> control;
    HRESULT hr = m_graph.As(IID_IMediaControl, control);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = control->Stop();
    // When Run fails part-way, the platform's graph keeps its stopped state but leaves the
    // filters it had already paused running; stop each one so none is left streaming.
    ComPtr<IEnumFilters> filters;
    if (SUCCEEDED(m_graph->EnumFilters(filters.Receive())))
    {
        IBaseFilter* f = NULL;
        // Next hands over a reference with each filter, hence the Release.
        while (filters->Next(1, &f, NULL) == S_OK)
        {
            f->Stop();
            f->Release();
        }
    }
    return hr;
}

HRESULT CTestGraph::GetState(OAFilterState* pState)
{
    CheckPointer(pState, E_POINTER);
    ComPtr<IMediaControl> control;
    const HRESULT hr = m_graph.As(IID_IMediaControl, control);
    return SUCCEEDED(hr) ? control->GetState(2000, pState) : hr;
}

HRESULT CTestGraph::SeekTo(REFERENCE_TIME position)
{
    ComPtr<IMediaSeeking> seeking;
    const HRESULT hr = m_graph.As(IID_IMediaSeeking, seeking);
    if (FAILED(hr))
    {
        return hr;
    }
    LONGLONG current = position;
    // Positions are in units of 100 ns, so 10000000 is one second. NoPositioning is what allows
    // NULL for the stop time.
    return seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning);
}

HRESULT CTestGraph::RunToCompletion(DWORD timeoutMs, long* eventCode)
{
    HRESULT hr = Run();
    if (FAILED(hr))
    {
        Stop();
        return hr;
    }
    const HRESULT result = WaitForCompletion(timeoutMs, eventCode);
    const HRESULT hrStop = Stop();
    // A failed wait outranks the result of stopping: a timeout followed by a good stop still
    // returns VFW_E_TIMEOUT.
    return FAILED(result) ? result : hrStop;
}

HRESULT CTestGraph::WaitForCompletion(DWORD timeoutMs, long* eventCode)
{
    ComPtr<IMediaEvent> events;
    HRESULT hr = m_graph.As(IID_IMediaEvent, events);
    if (FAILED(hr))
    {
        return hr;
    }
    long code = 0;
    HRESULT result = S_OK;
    const DWORD until = GetTickCount() + timeoutMs;
    for (;;)
    {
        LONG_PTR p1 = 0;
        LONG_PTR p2 = 0;
        // Waits in slices of 50 ms. The deadline is looked at only when no event came, so queued
        // events are handled first and the wait can overrun by about one slice.
        if (events->GetEvent(&code, &p1, &p2, 50) == S_OK)
        {
            events->FreeEventParams(code, p1, p2);
            if (code == EC_COMPLETE)
            {
                break;
            }
            if (code == EC_ERRORABORT || code == EC_USERABORT)
            {
                // For EC_ERRORABORT the first parameter is the HRESULT itself, a plain value that
                // stays usable after FreeEventParams.
                result = code == EC_ERRORABORT ? static_cast<HRESULT>(p1) : E_ABORT;
                break;
            }
        }
        else if (static_cast<LONG>(GetTickCount() - until) > 0)
        {
            result = VFW_E_TIMEOUT;
            break;
        }
    }
    if (eventCode != NULL)
    {
        *eventCode = code;
    }
    return result;
}
