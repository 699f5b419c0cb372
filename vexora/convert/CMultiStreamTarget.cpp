/*
 * Collects several streams of a graph into one bounded queue per input pin, for a reader to pull
 * from. The queues share m_signal, which WaitForSample watches to name a stream whose sample
 * TakeSample then removes. put_StreamCount makes the pins, and a pin accepts nothing until
 * put_MediaType has named a type for it. StreamEnded gathers the ends of the streams for
 * m_completion, which also hears of the state changes. m_filterLock guards the stream list and the
 * state, and the two reading calls do not hold it while they wait.
 */
#include "CMultiStreamTarget.h"

#include <chrono>
#include <cstdio>
#include <new>

#include "CMediaTypeObject.h"

namespace {

// Enough to let each stream's decoder run ahead of a reader without holding many frames.
const size_t kQueuedPerStream = 4;
// More streams than any media file the toolkit reads.
const long kMostTargetStreams = 64;

} // namespace

CUnknown* WINAPI CMultiStreamTarget::CreateInstance(LPUNKNOWN /*pUnk*/, HRESULT* phr)
{
    CMultiStreamTarget* target = new (std::nothrow) CMultiStreamTarget;
    if (target == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return target;
}

CMultiStreamTarget::CMultiStreamTarget()
    : CBaseFilter(TEXT("Vexora multi-stream target"), NULL, &m_filterLock, CLSID_VexoraMultiStreamTarget),
      m_completion(this)
{
}

// m_streams is declared last, so it goes first, while the lock and the signal given to its pins
// and queues still exist. Inside a Stream the pin goes before its queue.
CMultiStreamTarget::~CMultiStreamTarget() = default;

STDMETHODIMP CMultiStreamTarget::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVexoraMultiStreamTarget || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraMultiStreamTarget*>(this), ppv);
    }
    if (riid == IID_IAMFilterMiscFlags)
    {
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

int CMultiStreamTarget::GetPinCount()
{
    CAutoLock lock(&m_filterLock);
    return static_cast<int>(m_streams.size());
}

CBasePin* CMultiStreamTarget::GetPin(int n)
{
    CAutoLock lock(&m_filterLock);
    return n >= 0 && n < static_cast<int>(m_streams.size()) ? m_streams[n].pin.get() : NULL;
}

STDMETHODIMP CMultiStreamTarget::Pause()
{
    CAutoLock lock(&m_filterLock);
    // Tested before the base class changes the state, so only a start from stopped clears the
    // ends; pausing a running filter keeps them.
    if (m_State == State_Stopped)
    {
        // A stream that takes nothing in this run counts as closed, so it never holds up the
        // wait for the others.
        for (Stream& stream : m_streams)
        {
            stream.ended = false;
            if (!stream.pin->IsConnected())
            {
                stream.queue->Close();
            }
        }
    }
    const HRESULT hr = CBaseFilter::Pause();
    if (SUCCEEDED(hr))
    {
        m_completion.Paused();
    }
    return hr;
}

STDMETHODIMP CMultiStreamTarget::Run(REFERENCE_TIME tStart)
{
    CAutoLock lock(&m_filterLock);
    const HRESULT hr = CBaseFilter::Run(tStart);
    if (SUCCEEDED(hr))
    {
        m_completion.Running();
    }
    return hr;
}

STDMETHODIMP CMultiStreamTarget::Stop()
{
    CAutoLock lock(&m_filterLock);
    const HRESULT hr = CBaseFilter::Stop();
    m_completion.Stopped();
    return hr;
}

bool CMultiStreamTarget::Accepts(int stream, const CMediaType& type)
{
    CAutoLock lock(&m_filterLock);
    if (stream < 0 || stream >= static_cast<int>(m_streams.size()))
    {
        return false;
    }
    const CMediaType& requested = m_streams[stream].requested;
    // A null major type in a request matches anything, so a stream with no request is refused
    // first; otherwise its pin would take whatever source came along.
    return *requested.Type() != GUID_NULL && CMediaTypeObject::Matches(requested, type);
}

void CMultiStreamTarget::StreamEnded(int stream)
{
    CAutoLock lock(&m_filterLock);
    bool all = true;
    // The loop does not break at a stream still open, since the one that ended may come later.
    // With pins 0 and 2 connected and 1 not, the end of 0 leaves all false and the end of 2 makes
    // it true.
    for (size_t i = 0; i < m_streams.size(); i++)
    {
        Stream& s = m_streams[i];
        s.ended = s.ended || static_cast<int>(i) == stream;
        all = all && (s.ended || !s.pin->IsConnected());
    }
    if (all)
    {
        m_completion.StreamsEnded();
    }
}

STDMETHODIMP CMultiStreamTarget::get_StreamCount(long* pCount)
{
    CheckPointer(pCount, E_POINTER);
    CAutoLock lock(&m_filterLock);
    *pCount = static_cast<long>(m_streams.size());
    return S_OK;
}

STDMETHODIMP CMultiStreamTarget::put_StreamCount(long count)
{
    if (count < 0 || count > kMostTargetStreams)
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_filterLock);
        if (m_State != State_Stopped)
        {
            return VFW_E_NOT_STOPPED;
        }
        for (const Stream& stream : m_streams)
        {
            if (stream.pin->IsConnected())
            {
                return VFW_E_ALREADY_CONNECTED;
            }
        }
        // Built aside, so a failure leaves the old streams in place. The streams are new even when
        // the count is the same, so requested types are lost and must be set again.
        std::vector<Stream> streams(static_cast<size_t>(count));
        HRESULT hr = S_OK;
        for (long i = 0; i < count && SUCCEEDED(hr); i++)
        {
            wchar_t name[16];
            swprintf(name, ARRAYSIZE(name), L"In %02ld", i + 1);
            streams[i].queue = std::make_shared<CSampleQueue>(kQueuedPerStream, &m_signal);
            streams[i].pin.reset(
                new CSampleTargetPin(this, this, static_cast<int>(i), &m_filterLock, *streams[i].queue, name, &hr));
        }
        if (FAILED(hr))
        {
            return hr;
        }
        m_streams.swap(streams);
        IncrementPinVersion();
        return S_OK;
    });
}

STDMETHODIMP CMultiStreamTarget::get_MediaType(long stream, IVexoraMediaType** ppType)
{
    CheckPointer(ppType, E_POINTER);
    *ppType = NULL;
    CAutoLock lock(&m_filterLock);
    if (stream < 0 || stream >= static_cast<long>(m_streams.size()))
    {
        return E_INVALIDARG;
    }
    CMediaType type;
    // A connected pin answers with its agreed type; otherwise the caller gets its own request
    // back.
    if (FAILED(m_streams[stream].pin->ConnectedType(type)))
    {
        type = m_streams[stream].requested;
    }
    return CMediaTypeObject::NewObject(type, ppType);
}

STDMETHODIMP CMultiStreamTarget::put_MediaType(long stream, IVexoraMediaType* pType)
{
    CMediaType requested;
    // Read before the lock is taken, because this calls into the caller's object.
    const HRESULT hr = CMediaTypeObject::ReadRequest(pType, requested);
    if (FAILED(hr))
    {
        return hr;
    }
    CAutoLock lock(&m_filterLock);
    if (stream < 0 || stream >= static_cast<long>(m_streams.size()))
    {
        return E_INVALIDARG;
    }
    return m_streams[stream].requested.Set(requested);
}

std::vector<std::shared_ptr<CSampleQueue>> CMultiStreamTarget::Queues()
{
    CAutoLock lock(&m_filterLock);
    std::vector<std::shared_ptr<CSampleQueue>> queues;
    for (const Stream& stream : m_streams)
    {
        queues.push_back(stream.queue);
    }
    return queues;
}

STDMETHODIMP CMultiStreamTarget::WaitForSample(long timeoutMs, long* pStream)
{
    CheckPointer(pStream, E_POINTER);
    *pStream = -1;
    if (timeoutMs < 0)
    {
        return E_INVALIDARG;
    }
    return GuardedCall([&]() -> HRESULT {
        const std::vector<std::shared_ptr<CSampleQueue>> queues = Queues();
        // Fixed once, so wake-ups that bring no sample do not lengthen the wait. Even a time-out
        // of 0 looks at the queues once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            // Read before the queues are looked at, so a sample arriving between a Peek and the
            // wait moves the count past seen and ends the wait. Read any later, that change could
            // be missed.
            const uint64_t seen = m_signal.Changes();
            bool waiting = false;
            bool ended = false;
            for (size_t i = 0; i < queues.size(); i++)
            {
                switch (queues[i]->Peek())
                {
                // The lowest index wins when several streams are ready. The sample stays queued,
                // so another reader may still take it first.
                case CSampleQueue::Readiness::Sample:
                    *pStream = static_cast<long>(i);
                    return S_OK;
                case CSampleQueue::Readiness::Waiting:
                    waiting = true;
                    break;
                case CSampleQueue::Readiness::Ended:
                    ended = true;
                    break;
                case CSampleQueue::Readiness::Closed:
                    break;
                }
            }
            // No stream is left to wait for. An ended stream beside closed ones gives the end of
            // stream; only closed queues, or no streams at all, give the wrong-state code.
            if (!waiting)
            {
                return ended ? VEXORA_E_END_OF_STREAM : VFW_E_WRONG_STATE;
            }
            if (!m_signal.WaitPast(seen, deadline))
            {
                return VEXORA_E_TIMEOUT;
            }
        }
    });
}

STDMETHODIMP CMultiStreamTarget::TakeSample(long stream, long timeoutMs, IVexoraSample** ppSample)
{
    CheckPointer(ppSample, E_POINTER);
    *ppSample = NULL;
    if (timeoutMs < 0)
    {
        return E_INVALIDARG;
    }
    // The shared pointer keeps the queue alive once the lock is released. Waiting in Pop with the
    // lock held would block Pause, Stop and StreamEnded.
    std::shared_ptr<CSampleQueue> queue;
    {
        CAutoLock lock(&m_filterLock);
        if (stream < 0 || stream >= static_cast<long>(m_streams.size()))
        {
            return E_INVALIDARG;
        }
        queue = m_streams[stream].queue;
    }
    return GuardedCall([&]() { return queue->Pop(static_cast<DWORD>(timeoutMs), ppSample); });
}
