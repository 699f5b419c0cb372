#include "ReconnectDownstream.h"

#include <new>
#include <set>
#include <vector>

namespace {

// Restarts of one filter's pin enumeration after which its pin set counts as unstable.
const int kMaxEnumerationRestarts = 16;

struct Connection
{
    IBaseFilter* upstream;
    IPin* output;
    IPin* input;
    IBaseFilter* downstream;
};

void ReleaseIfHeld(IUnknown* p)
{
    if (p != NULL)
    {
        p->Release();
    }
}

// The connections found, each holding a reference on its two pins and two filters.
class ConnectionTable
{
public:
    explicit ConnectionTable(size_t capacity) : m_capacity(capacity) {}
    ConnectionTable(const ConnectionTable&) = delete;
    ConnectionTable& operator=(const ConnectionTable&) = delete;
    ~ConnectionTable()
    {
        for (const Connection& c : m_entries)
        {
            ReleaseIfHeld(c.upstream);
            ReleaseIfHeld(c.output);
            ReleaseIfHeld(c.input);
            ReleaseIfHeld(c.downstream);
        }
    }

    // Throws std::bad_alloc when the table cannot be had.
    void Reserve() { m_entries.reserve(m_capacity); }

    // Adds the connection of a connected output pin: S_OK, S_FALSE when the pin is not
    // connected, E_FAIL when a pin's filter cannot be found, the overflow error when full.
    HRESULT Add(IPin* pOutput)
    {
        IPin* pInput = NULL;
        if (FAILED(pOutput->ConnectedTo(&pInput)) || pInput == NULL)
        {
            return S_FALSE;
        }
        if (m_entries.size() >= m_capacity)
        {
            pInput->Release();
            return HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW);
        }
        PIN_INFO out = {};
        PIN_INFO in = {};
        const bool outInfo = SUCCEEDED(pOutput->QueryPinInfo(&out));
        const bool inInfo = SUCCEEDED(pInput->QueryPinInfo(&in));
        if (!outInfo || !inInfo || out.pFilter == NULL || in.pFilter == NULL)
        {
            ReleaseIfHeld(outInfo ? out.pFilter : NULL);
            ReleaseIfHeld(inInfo ? in.pFilter : NULL);
            pInput->Release();
            return E_FAIL;
        }
        pOutput->AddRef();
        m_entries.push_back(Connection{out.pFilter, pOutput, pInput, in.pFilter});
        return S_OK;
    }

    const std::vector<Connection>& Entries() const { return m_entries; }

private:
    size_t m_capacity;
    std::vector<Connection> m_entries;
};

// The connected output pins of a filter, each with a reference. The enumeration starts over
// when the filter reports that its pins changed.
HRESULT ConnectedOutputPins(IBaseFilter* pFilter, std::vector<IPin*>& pins)
{
    IEnumPins* pEnum = NULL;
    HRESULT hr = pFilter->EnumPins(&pEnum);
    if (FAILED(hr))
    {
        return hr;
    }
    for (int restarts = 0;; restarts++)
    {
        IPin* pPin = NULL;
        while ((hr = pEnum->Next(1, &pPin, NULL)) == S_OK)
        {
            PIN_DIRECTION dir = PINDIR_INPUT;
            IPin* pPeer = NULL;
            if (SUCCEEDED(pPin->QueryDirection(&dir)) && dir == PINDIR_OUTPUT && SUCCEEDED(pPin->ConnectedTo(&pPeer)) &&
                pPeer != NULL)
            {
                pPeer->Release();
                pins.push_back(pPin);
            }
            else
            {
                pPin->Release();
            }
        }
        if (hr != VFW_E_ENUM_OUT_OF_SYNC)
        {
            break;
        }
        for (IPin* p : pins)
        {
            p->Release();
        }
        pins.clear();
        if (restarts == kMaxEnumerationRestarts)
        {
            break;
        }
        pEnum->Reset();
    }
    pEnum->Release();
    return SUCCEEDED(hr) ? S_OK : hr;
}

// Depth first from the filter downstream of pOutput. Each filter is walked once, however
// many connections lead to it.
HRESULT Collect(ConnectionTable& table, IPin* pOutput)
{
    HRESULT hr = table.Add(pOutput);
    if (hr != S_OK)
    {
        return hr;
    }
    std::set<IBaseFilter*> visited = {table.Entries()[0].upstream, table.Entries()[0].downstream};
    std::vector<IBaseFilter*> pending = {table.Entries()[0].downstream};
    while (!pending.empty())
    {
        IBaseFilter* pFilter = pending.back();
        pending.pop_back();
        std::vector<IPin*> pins;
        hr = ConnectedOutputPins(pFilter, pins);
        for (size_t i = 0; i < pins.size(); i++)
        {
            if (SUCCEEDED(hr))
            {
                hr = table.Add(pins[i]);
                if (hr == S_OK)
                {
                    IBaseFilter* pNext = table.Entries().back().downstream;
                    if (visited.insert(pNext).second)
                    {
                        pending.push_back(pNext);
                    }
                }
            }
            pins[i]->Release();
        }
        if (FAILED(hr))
        {
            return hr;
        }
    }
    return S_OK;
}

void Reconnect(IFilterGraph* pGraph, IGraphBuilder* pBuilder, const Connection& c, const AM_MEDIA_TYPE* pmt)
{
    if (FAILED(pGraph->ConnectDirect(c.output, c.input, pmt)) && pBuilder != NULL)
    {
        pBuilder->Connect(c.output, c.input);
    }
}

// *tableMissing tells that the connection table could not be had (nothing was touched).
HRESULT ReconnectStopped(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt, size_t maxConnections,
                         bool* tableMissing)
{
    ConnectionTable table(maxConnections);
    try
    {
        table.Reserve();
    }
    catch (const std::bad_alloc&)
    {
        *tableMissing = true;
        return E_FAIL;
    }
    HRESULT hr = Collect(table, pOutput);
    if (hr != S_OK)
    {
        return hr == S_FALSE ? S_OK : hr;
    }
    for (const Connection& c : table.Entries())
    {
        pGraph->Disconnect(c.output);
        pGraph->Disconnect(c.input);
    }
    IGraphBuilder* pBuilder = NULL;
    if (FAILED(pGraph->QueryInterface(IID_IGraphBuilder, reinterpret_cast<void**>(&pBuilder))))
    {
        pBuilder = NULL;
    }
    bool first = true;
    for (const Connection& c : table.Entries())
    {
        Reconnect(pGraph, pBuilder, c, first ? pmt : NULL);
        first = false;
    }
    ReleaseIfHeld(pBuilder);
    return S_OK;
}

} // namespace

HRESULT ReconnectDownstream(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt)
{
    return ReconnectDownstreamBounded(pGraph, pOutput, pmt, kReconnectMaxConnections);
}

HRESULT ReconnectDownstreamBounded(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt, size_t maxConnections)
{
    CheckPointer(pGraph, E_POINTER);
    CheckPointer(pOutput, E_POINTER);
    IMediaControl* pControl = NULL;
    if (FAILED(pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&pControl))))
    {
        return E_NOINTERFACE;
    }
    HRESULT hr = S_OK;
    try
    {
        OAFilterState state = State_Stopped;
        pControl->GetState(1000, &state);
        const bool wasRunning = state == State_Running;
        if (state != State_Stopped)
        {
            pControl->Stop();
            pControl->GetState(1000, &state);
        }
        if (state != State_Stopped)
        {
            hr = VFW_E_NOT_STOPPED;
        }
        else
        {
            bool tableMissing = false;
            hr = ReconnectStopped(pGraph, pOutput, pmt, maxConnections, &tableMissing);
            // A failed collection leaves the graph stopped; a missing table does not.
            if (wasRunning && (SUCCEEDED(hr) || tableMissing))
            {
                pControl->Run();
            }
        }
    }
    catch (...)
    {
        hr = E_FAIL;
    }
    pControl->Release();
    return hr;
}
