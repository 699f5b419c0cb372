// An output pin of a CSource with its own worker thread. While the filter is paused or
// running, the thread loops: get a buffer, FillBuffer, deliver; S_FALSE from FillBuffer
// ends the stream with end of stream, a failure ends it with end of stream and
// EC_ERRORABORT. The filter drives the thread with the commands below.
#pragma once

#include "CAMThread.h"
#include "CBaseOutputPin.h"
#include "CSource.h"

class CSourceStream : public CAMThread, public CBaseOutputPin
{
public:
    CSourceStream(LPCTSTR pObjectName, HRESULT* phr, CSource* pms, LPCWSTR pName);
    ~CSourceStream() override;

    enum Command
    {
        CMD_INIT,
        CMD_PAUSE,
        CMD_RUN,
        CMD_STOP,
        CMD_EXIT
    };

    // Commands to the worker thread; each waits for the thread's answer.
    HRESULT Init() { return static_cast<HRESULT>(CallWorker(CMD_INIT)); }
    HRESULT Exit() { return static_cast<HRESULT>(CallWorker(CMD_EXIT)); }
    using CBaseOutputPin::Run;
    HRESULT Run() { return static_cast<HRESULT>(CallWorker(CMD_RUN)); }
    HRESULT Pause() { return static_cast<HRESULT>(CallWorker(CMD_PAUSE)); }
    HRESULT Stop() { return static_cast<HRESULT>(CallWorker(CMD_STOP)); }

    // Media types: by default the one type of GetMediaType(CMediaType *) is offered and
    // accepted.
    HRESULT CheckMediaType(const CMediaType* pMediaType) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    virtual HRESULT GetMediaType(CMediaType* pMediaType);

    // Starts the worker when the filter leaves the stopped state; stops and ends it when the
    // filter stops.
    HRESULT Active() override;
    HRESULT Inactive() override;

protected:
    // Fills one sample: S_OK delivers it, S_FALSE ends the stream, a failure aborts it.
    virtual HRESULT FillBuffer(IMediaSample* pSample) = 0;
    // Hooks on the worker thread: creation, end, and the start of each processing loop.
    virtual HRESULT OnThreadCreate() { return S_OK; }
    virtual HRESULT OnThreadDestroy() { return S_OK; }
    virtual HRESULT OnThreadStartPlay() { return S_OK; }

    Command GetRequest() { return static_cast<Command>(CAMThread::GetRequest()); }
    BOOL CheckRequest(Command* pCom);

    DWORD ThreadProc() override;
    // The streaming loop; returns when a stop command arrives (S_FALSE) or the stream ends.
    virtual HRESULT DoBufferProcessingLoop();
    // For a loop of its own too: ends the stream on a fill result that is neither S_OK nor one
    // the loop handles itself. The sample is released and end of stream delivered; S_FALSE then
    // returns S_OK, any other result also aborts the graph (EC_ERRORABORT) and is returned.
    HRESULT EndStreamOnFill(IMediaSample* pSample, HRESULT hrFill);
    // Answers the command that interrupted the loop; a stop is answered by the thread's command
    // loop.
    void ReplyToCommand(Command com);

    CSource* m_pFilter;
};
