// The end of a successful capture: the file written and what the capture control counted.
#pragma once

#include "CString.h"
#include "CVxMessage.h"

class CKeldraCaptureCompletedMessage : public CVxMessage
{
public:
    // An empty name and every figure 0.
    explicit CKeldraCaptureCompletedMessage(unsigned int typeId);

    const CString& GetFile() const { return m_file; }
    void SetFile(const CString& file) { m_file = file; }
    int GetSucceeded() const { return m_succeeded; }
    void SetSucceeded(int succeeded) { m_succeeded = succeeded; }
    int GetFrames() const { return m_frames; }
    // The name the shell's dialogs read the frame figure by.
    int GetFrameCount() const { return m_frames; }
    void SetFrames(int frames) { m_frames = frames; }
    int GetDroppedFrames() const { return m_droppedFrames; }
    void SetDroppedFrames(int droppedFrames) { m_droppedFrames = droppedFrames; }
    // Thousandths of a frame per second.
    int GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(int frameRate) { m_frameRate = frameRate; }
    int GetDurationMs() const { return m_durationMs; }
    void SetDurationMs(int durationMs) { m_durationMs = durationMs; }

private:
    CString m_file;
    int m_succeeded;
    int m_frames;
    int m_droppedFrames;
    int m_frameRate;
    int m_durationMs;
};
