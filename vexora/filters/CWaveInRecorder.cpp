#include "CWaveInRecorder.h"

#include "WaveInDevices.h"

CWaveInRecorder::CWaveInRecorder()
    : m_wave(NULL), m_event(NULL), m_next(0), m_blockAlign(1), m_finished(false), m_interrupted(false)
{
}

CWaveInRecorder::~CWaveInRecorder()
{
    Close();
}

HRESULT CWaveInRecorder::Open(UINT device, const WAVEFORMATEX& format, DWORD bufferBytes, int bufferCount)
{
    Close();
    m_event = CreateEventW(NULL, FALSE, FALSE, NULL);
    if (m_event == NULL)
    {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    HRESULT hr =
        WaveInResult(waveInOpen(&m_wave, device, &format, reinterpret_cast<DWORD_PTR>(m_event), 0, CALLBACK_EVENT));
    if (FAILED(hr))
    {
        m_wave = NULL;
        Close();
        return hr;
    }
    m_headers.assign(bufferCount, WAVEHDR());
    m_buffers.assign(bufferCount, std::vector<BYTE>(bufferBytes));
    for (int i = 0; i < bufferCount && SUCCEEDED(hr); i++)
    {
        WAVEHDR& h = m_headers[i];
        h.lpData = reinterpret_cast<LPSTR>(m_buffers[i].data());
        h.dwBufferLength = bufferBytes;
        hr = WaveInResult(waveInPrepareHeader(m_wave, &h, sizeof(h)));
        if (SUCCEEDED(hr))
        {
            hr = WaveInResult(waveInAddBuffer(m_wave, &h, sizeof(h)));
        }
    }
    m_next = 0;
    m_blockAlign = format.nBlockAlign > 0 ? format.nBlockAlign : 1;
    m_finished = false;
    m_interrupted = false;
    if (FAILED(hr))
    {
        Close();
    }
    return hr;
}

HRESULT CWaveInRecorder::Start()
{
    return m_wave != NULL ? WaveInResult(waveInStart(m_wave)) : E_UNEXPECTED;
}

HRESULT CWaveInRecorder::Stop()
{
    return m_wave != NULL ? WaveInResult(waveInStop(m_wave)) : E_UNEXPECTED;
}

HRESULT CWaveInRecorder::Finish()
{
    // The device marks the buffer it was filling done before waveInStop returns, so the reader
    // sees every filled buffer before it sees the recording finished.
    const HRESULT hr = Stop();
    m_finished = true;
    if (m_event != NULL)
    {
        SetEvent(m_event);
    }
    return hr;
}

void CWaveInRecorder::Close()
{
    if (m_wave != NULL)
    {
        waveInReset(m_wave);
        for (WAVEHDR& h : m_headers)
        {
            if (h.dwFlags & WHDR_PREPARED)
            {
                waveInUnprepareHeader(m_wave, &h, sizeof(h));
            }
        }
        waveInClose(m_wave);
        m_wave = NULL;
    }
    m_headers.clear();
    m_buffers.clear();
    if (m_event != NULL)
    {
        CloseHandle(m_event);
        m_event = NULL;
    }
}

DWORD CWaveInRecorder::RecordedBytes() const
{
    if (m_wave == NULL)
    {
        return 0;
    }
    MMTIME position = {};
    position.wType = TIME_BYTES;
    if (waveInGetPosition(m_wave, &position, sizeof(position)) == MMSYSERR_NOERROR)
    {
        if (position.wType == TIME_BYTES)
        {
            return position.u.cb;
        }
        if (position.wType == TIME_SAMPLES)
        {
            return position.u.sample * m_blockAlign;
        }
    }
    DWORD filled = 0;
    for (size_t i = 0; i < m_headers.size(); i++)
    {
        const WAVEHDR& h = m_headers[(m_next + i) % m_headers.size()];
        if ((h.dwFlags & WHDR_DONE) == 0)
        {
            break;
        }
        filled += h.dwBytesRecorded;
    }
    return filled;
}

HRESULT CWaveInRecorder::WaitForBuffer(HANDLE abort, Wait& found)
{
    if (m_wave == NULL)
    {
        return E_UNEXPECTED;
    }
    const HANDLE handles[2] = {abort, m_event};
    for (;;)
    {
        if (WaitForSingleObject(abort, 0) == WAIT_OBJECT_0)
        {
            found = Wait::Abort;
            return S_OK;
        }
        if (m_headers[m_next].dwFlags & WHDR_DONE)
        {
            found = Wait::Buffer;
            return S_OK;
        }
        if (m_finished)
        {
            found = Wait::Drained;
            return S_OK;
        }
        if (m_interrupted.exchange(false))
        {
            found = Wait::Interrupted;
            return S_OK;
        }
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_FAILED)
        {
            return HRESULT_FROM_WIN32(GetLastError());
        }
    }
}

void CWaveInRecorder::Interrupt()
{
    m_interrupted = true;
    if (m_event != NULL)
    {
        SetEvent(m_event);
    }
}

const BYTE* CWaveInRecorder::Data() const
{
    return m_buffers[m_next].data();
}

DWORD CWaveInRecorder::Length() const
{
    return m_headers[m_next].dwBytesRecorded;
}

HRESULT CWaveInRecorder::Recycle()
{
    WAVEHDR& h = m_headers[m_next];
    h.dwFlags &= ~WHDR_DONE;
    h.dwBytesRecorded = 0;
    m_next = (m_next + 1) % m_headers.size();
    return WaveInResult(waveInAddBuffer(m_wave, &h, sizeof(h)));
}
