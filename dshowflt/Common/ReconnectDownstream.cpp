#include "ReconnectDownstream.h"

#include <new>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ComPtr.h"
#include "GuardedCall.h"

namespace {

// Restarts of one filter's pin enumeration after which its pin set counts as unstable.
const int kMaxEnumerationRestarts = 16;

// A connection: an output pin and the input pin it is connected to.
struct PinPair
{
    ComPtr<IPin> output;
    ComPtr<IPin> input;
};

// The filter a pin belongs to; empty when the pin names none.
ComPtr<IBaseFilter> OwnerOf(IPin* pPin)
{
    ComPtr<IBaseFilter> filter;
    PIN_INFO info = {};
    if (SUCCEEDED(pPin->QueryPinInfo(&info)))
    {
        *filter.Receive() = info.pFilter; // takes the reference of the pin information
    }
    return filter;
}

// The connections of a filter's output pins, in pin order. The enumeration starts over when the
// filter reports that its pins changed.
HRESULT OutputConnections(IBaseFilter* pFilter, std::vector<PinPair>& connections)
{
    ComPtr<IEnumPins> pins;
    HRESULT hr = pFilter->EnumPins(pins.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    for (int restarts = 0;; restarts++)
    {
        for (;;)
        {
            PinPair pair;
            hr = pins->Next(1, pair.output.Receive(), NULL);
            if (hr != S_OK)
            {
                break;
            }
            PIN_DIRECTION dir = PINDIR_INPUT;
            if (SUCCEEDED(pair.output->QueryDirection(&dir)) && dir == PINDIR_OUTPUT &&
                SUCCEEDED(pair.output->ConnectedTo(pair.input.Receive())) && pair.input)
            {
                connections.push_back(std::move(pair));
            }
        }
        if (hr != VFW_E_ENUM_OUT_OF_SYNC)
        {
            break;
        }
        connections.clear();
        if (restarts == kMaxEnumerationRestarts)
        {
            break;
        }
        pins->Reset();
    }
    return SUCCEEDED(hr) ? S_OK : hr;
}

// The connections downstream of an output pin, depth first in pin order: a connection, then
// everything below it, then the next connection of the same filter. Each filter is walked once,
// so a connection is recorded once however many paths lead to it.
class DownstreamConnections
{
public:
    DownstreamConnections(size_t capacity, ReconnectOverflow overflow) : m_capacity(capacity), m_overflow(overflow) {}

    // Whether the table of `capacity` entries could be had.
    bool Reserve()
    {
        try
        {
            m_connections.reserve(m_capacity);
            return true;
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        catch (const std::length_error&)
        {
            return false;
        }
    }

    // S_OK; S_FALSE when pOutput is not connected; E_FAIL when it names no filter; the overflow
    // error when the table is full and overflow is refused; a pin enumeration's failure.
    HRESULT Collect(IPin* pOutput)
    {
        ComPtr<IBaseFilter> upstream = OwnerOf(pOutput);
        if (!upstream)
        {
            return E_FAIL;
        }
        PinPair first;
        first.output = ComPtr<IPin>(pOutput);
        if (FAILED(pOutput->ConnectedTo(first.input.Receive())) || !first.input)
        {
            return S_FALSE;
        }
        // The graph holds the filters while the walk lasts: their addresses identify them.
        m_walked.insert(upstream.Get());
        std::vector<Level> levels;
        HRESULT hr = Record(std::move(first), levels);
        while (hr == S_OK && !levels.empty())
        {
            Level& level = levels.back();
            if (level.next == level.connections.size())
            {
                levels.pop_back();
                continue;
            }
            hr = Record(std::move(level.connections[level.next++]), levels);
        }
        return hr == S_FALSE ? S_OK : hr;
    }

    const std::vector<PinPair>& Connections() const { return m_connections; }

private:
    // The connections of one filter still to be recorded.
    struct Level
    {
        std::vector<PinPair> connections;
        size_t next = 0;
    };

    // Records a connection and, when it leads to a filter not walked yet, adds that filter's
    // connections as the next level. S_FALSE when the table is full and the rest is left out.
    HRESULT Record(PinPair connection, std::vector<Level>& levels)
    {
        if (m_connections.size() >= m_capacity)
        {
            return m_overflow == ReconnectOverflow::Refuse ? HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW) : S_FALSE;
        }
        ComPtr<IBaseFilter> downstream = OwnerOf(connection.input.Get());
        m_connections.push_back(std::move(connection));
        if (!downstream || !m_walked.insert(downstream.Get()).second)
        {
            return S_OK;
        }
        Level level;
        const HRESULT hr = OutputConnections(downstream.Get(), level.connections);
        if (FAILED(hr))
        {
            return hr;
        }
        levels.push_back(std::move(level));
        return S_OK;
    }

    const size_t m_capacity;
    const ReconnectOverflow m_overflow;
    std::vector<PinPair> m_connections;
    std::set<IBaseFilter*> m_walked;
};

// Breaks every connection, then makes them again in order, the first with pmt: the first
// connection's result.
HRESULT Reconnect(IFilterGraph* pGraph, const std::vector<PinPair>& connections, const AM_MEDIA_TYPE* pmt)
{
    for (const PinPair& c : connections)
    {
        pGraph->Disconnect(c.output.Get());
        pGraph->Disconnect(c.input.Get());
    }
    ComPtr<IGraphBuilder> builder;
    pGraph->QueryInterface(IID_IGraphBuilder, reinterpret_cast<void**>(builder.Receive()));
    HRESULT result = S_OK;
    for (size_t i = 0; i < connections.size(); i++)
    {
        const PinPair& c = connections[i];
        HRESULT hr = pGraph->ConnectDirect(c.output.Get(), c.input.Get(), i == 0 ? pmt : NULL);
        if (FAILED(hr) && builder && SUCCEEDED(builder->Connect(c.output.Get(), c.input.Get())))
        {
            hr = S_OK;
        }
        if (i == 0 && FAILED(hr))
        {
            result = hr;
        }
    }
    return result;
}

// The graph's state after waiting up to a second for a transition; stopped when it cannot tell.
OAFilterState GraphState(IMediaControl* pControl)
{
    OAFilterState state = State_Stopped;
    pControl->GetState(1000, &state);
    return state;
}

// The state the graph was last asked for, without waiting for it to be reached: a renderer still
// pausing waits for a frame that a source changing its format holds back, so a wait would only
// end with its timeout.
OAFilterState RequestedState(IMediaControl* pControl)
{
    OAFilterState state = State_Stopped;
    pControl->GetState(0, &state);
    return state;
}

HRESULT ReconnectWithControl(IFilterGraph* pGraph, IMediaControl* pControl, IPin* pOutput, const AM_MEDIA_TYPE* pmt,
                             const ReconnectOptions& options)
{
    const OAFilterState before = RequestedState(pControl);
    const bool restart = options.restart || before == State_Running;
    if (before != State_Stopped)
    {
        pControl->Stop();
        if (GraphState(pControl) != State_Stopped)
        {
            return VFW_E_NOT_STOPPED;
        }
    }
    DownstreamConnections table(options.maxConnections, options.overflow);
    if (!table.Reserve())
    {
        if (restart)
        {
            pControl->Run();
        }
        return E_FAIL;
    }
    HRESULT hr = table.Collect(pOutput);
    if (hr == S_OK)
    {
        hr = Reconnect(pGraph, table.Connections(), pmt);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    if (restart)
    {
        pControl->Run();
    }
    return S_OK;
}

} // namespace

HRESULT ReconnectDownstreamWith(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt,
                                const ReconnectOptions& options)
{
    CheckPointer(pGraph, E_POINTER);
    CheckPointer(pOutput, E_POINTER);
    ComPtr<IMediaControl> control;
    if (FAILED(pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control.Receive()))))
    {
        return E_NOINTERFACE;
    }
    return GuardedCall([&]() { return ReconnectWithControl(pGraph, control.Get(), pOutput, pmt, options); });
}

HRESULT ReconnectDownstream(IFilterGraph* pGraph, IPin* pOutput, const AM_MEDIA_TYPE* pmt)
{
    const ReconnectOptions options = {kReconnectMaxConnections, ReconnectOverflow::Refuse, false};
    return ReconnectDownstreamWith(pGraph, pOutput, pmt, options);
}
