// Records PCM from a waveIn device into a ring of buffers that the device fills in turn; the
// reader waits for the oldest filled buffer, copies it out and gives it back.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <vector>

class CWaveInRecorder
{
public:
    // What WaitForBuffer found.
    enum class Wait
    {
        // The oldest buffer is filled (Data, Length).
        Buffer,
        // The abort event is signalled.
        Abort,
        // The recording was finished and every buffer it filled has been taken.
        Drained,
        // Interrupt was called.
        Interrupted,
    };

    CWaveInRecorder();
    ~CWaveInRecorder();
    CWaveInRecorder(const CWaveInRecorder&) = delete;
    CWaveInRecorder& operator=(const CWaveInRecorder&) = delete;

    HRESULT Open(UINT device, const WAVEFORMATEX& format, DWORD bufferBytes, int bufferCount);
    HRESULT Start();
    // Stops recording; the buffer being filled is handed over as it is.
    HRESULT Stop();
    // Stops recording for good, as Stop does; the reader takes the buffers filled until now and
    // then finds the recording drained. Open starts afresh.
    HRESULT Finish();
    void Close();

    // Bytes the device has recorded since it was opened, the part of the buffer it is filling
    // included. A device that cannot tell its position gives what its filled buffers not yet
    // taken hold: the same, until the reader takes its first buffer, but for that part.
    DWORD RecordedBytes() const;

    // Waits until the oldest buffer is filled, `abort` is signalled, Interrupt is called or,
    // after Finish, no filled buffer is left, and says which.
    HRESULT WaitForBuffer(HANDLE abort, Wait& found);
    // Makes the reader's wait return (once), from another thread.
    void Interrupt();
    const BYTE* Data() const;
    DWORD Length() const;
    // Gives the oldest buffer back to the device.
    HRESULT Recycle();

private:
    HWAVEIN m_wave;
    HANDLE m_event;
    std::vector<WAVEHDR> m_headers;
    std::vector<std::vector<BYTE>> m_buffers;
    size_t m_next;
    WORD m_blockAlign;
    std::atomic<bool> m_finished;
    std::atomic<bool> m_interrupted;
};
