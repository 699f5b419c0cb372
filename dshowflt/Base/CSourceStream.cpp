/*
 * Runs a source pin's worker thread and the commands that steer it. Active prepares the buffers,
 * creates the thread and sends Init and Pause; Inactive releases the buffers, then sends Stop and
 * Exit. ThreadProc takes these commands one at a time, and while DoBufferProcessingLoop streams,
 * that loop looks for new ones between samples. A caller is blocked until its command gets a
 * reply, so each path that accepts a command has to answer it.
 */
#include "CSourceStream.h"

#include "CAutoLock.h"

CSourceStream::CSourceStream(LPCTSTR pObjectName, HRESULT* phr, CSource* pms, LPCWSTR pName)
    : CAMThread(phr), CBaseOutputPin(pObjectName, pms, pms->pStateLock(), phr, pName), m_pFilter(pms)
{
    const HRESULT hr = m_pFilter->AddPin(this);
    if (FAILED(hr) && phr != NULL)
    {
        *phr = hr;
    }
}

CSourceStream::~CSourceStream()
{
    m_pFilter->RemovePin(this);
}

// Compares with the type at position 0 only. A stream that offers several types has to override
// this together with GetMediaType(int, CMediaType*).
HRESULT CSourceStream::CheckMediaType(const CMediaType* pMediaType)
{
    CAutoLock lock(m_pFilter->pStateLock());
    CMediaType mt;
    const HRESULT hr = GetMediaType(0, &mt);
    if (hr != S_OK)
    {
        return E_FAIL;
    }
    return mt == *pMediaType ? S_OK : E_FAIL;
}

HRESULT CSourceStream::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    CheckPointer(pMediaType, E_POINTER);
    if (iPosition < 0)
    {
        return E_INVALIDARG;
    }
    if (iPosition > 0)
    {
        return VFW_S_NO_MORE_ITEMS;
    }
    return GetMediaType(pMediaType);
}

// Reached unless a derived class supplies its type, here or in the overload with a position.
HRESULT CSourceStream::GetMediaType(CMediaType*)
{
    return E_UNEXPECTED;
}

// The base class goes first because the worker asks for buffers as soon as Pause starts its loop.
// Samples are thus already pushed while the filter is only paused. An unconnected pin succeeds
// without a thread.
HRESULT CSourceStream::Active()
{
    CAutoLock lock(m_pFilter->pStateLock());
    if (m_pFilter->IsActive())
    {
        return S_FALSE;
    }
    if (!IsConnected())
    {
        return S_OK;
    }
    HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr))
    {
        return hr;
    }
    if (!Create())
    {
        return E_FAIL;
    }
    hr = Init();
    if (FAILED(hr))
    {
        Exit();
        Close();
        return hr;
    }
    return Pause();
}

HRESULT CSourceStream::Inactive()
{
    CAutoLock lock(m_pFilter->pStateLock());
    if (!IsConnected())
    {
        return S_OK;
    }
    // Decommitting first frees a worker that waits for a buffer.
    HRESULT hr = CBaseOutputPin::Inactive();
    if (FAILED(hr))
    {
        return hr;
    }
    // Stop has to precede Exit: the streaming loop answers CMD_EXIT with E_UNEXPECTED and carries
    // on, and only CMD_STOP brings the worker back to the command loop that accepts an exit.
    if (ThreadExists())
    {
        hr = Stop();
        if (FAILED(hr))
        {
            return hr;
        }
        hr = Exit();
        if (FAILED(hr))
        {
            return hr;
        }
        Close();
    }
    return S_OK;
}

BOOL CSourceStream::CheckRequest(Command* pCom)
{
    DWORD param = 0;
    if (!CAMThread::CheckRequest(&param))
    {
        return FALSE;
    }
    *pCom = static_cast<Command>(param);
    return TRUE;
}

DWORD CSourceStream::ThreadProc()
{
    try
    {
        Command com;
        do
        {
            com = GetRequest();
            if (com != CMD_INIT)
            {
                Reply(static_cast<DWORD>(E_UNEXPECTED));
            }
        } while (com != CMD_INIT);

        const HRESULT hrCreate = OnThreadCreate();
        // The destroy hook runs even though creation failed, so it must cope with a half-finished
        // OnThreadCreate. The reply comes after it, so Init returns with the cleanup done.
        if (FAILED(hrCreate))
        {
            OnThreadDestroy();
            Reply(static_cast<DWORD>(hrCreate));
            return 1;
        }
        Reply(S_OK);

        do
        {
            com = GetRequest();
            switch (com)
            {
            case CMD_EXIT:
            case CMD_STOP:
                Reply(S_OK);
                break;
            case CMD_RUN:
            case CMD_PAUSE:
                // Answered before the loop starts; otherwise the caller would wait for as long as
                // the stream plays.
                Reply(S_OK);
                DoBufferProcessingLoop();
                break;
            default:
                Reply(static_cast<DWORD>(E_NOTIMPL));
                break;
            }
        } while (com != CMD_EXIT);

        OnThreadDestroy();
        return 0;
    }
    catch (...)
    {
        // The thread ends; a caller waiting for a reply sees the thread end instead.
        try
        {
            OnThreadDestroy();
        }
        catch (...)
        {
        }
        return 1;
    }
}

HRESULT CSourceStream::DoBufferProcessingLoop()
{
    OnThreadStartPlay();
    Command com;
    do
    {
        while (!CheckRequest(&com))
        {
            IMediaSample* pSample = NULL;
            HRESULT hr = GetDeliveryBuffer(&pSample, NULL, NULL, 0);
            // Without a buffer the worker pauses briefly and checks for commands again, so a stop
            // still gets through when no buffers can be had.
            if (FAILED(hr))
            {
                Sleep(1);
                continue;
            }
            hr = FillBuffer(pSample);
            if (hr == S_OK)
            {
                hr = Deliver(pSample);
                pSample->Release();
                if (hr != S_OK)
                {
                    // Downstream refused the sample (stopping, flushing or failed).
                    return S_OK;
                }
            }
            else
            {
                return EndStreamOnFill(pSample, hr);
            }
        }
        // Run or Pause during streaming is merely acknowledged and filling goes on. A stop leaves
        // the loop unanswered, and ThreadProc's next GetRequest picks up that same request and
        // replies.
        ReplyToCommand(com);
    } while (com != CMD_STOP);
    return S_FALSE;
}

// The buffer is given back before end of stream goes downstream. With E_FAIL, for example, the
// graph gets EC_ERRORABORT carrying E_FAIL, and E_FAIL is returned.
HRESULT CSourceStream::EndStreamOnFill(IMediaSample* pSample, HRESULT hrFill)
{
    pSample->Release();
    DeliverEndOfStream();
    if (hrFill == S_FALSE)
    {
        return S_OK;
    }
    m_pFilter->NotifyEvent(EC_ERRORABORT, hrFill, 0);
    return hrFill;
}

void CSourceStream::ReplyToCommand(Command com)
{
    if (com == CMD_RUN || com == CMD_PAUSE)
    {
        Reply(S_OK);
    }
    else if (com != CMD_STOP)
    {
        Reply(static_cast<DWORD>(E_UNEXPECTED));
    }
}
