#include "CAudioRepRecordingState.h"

#include "ReplacerCaptureStates.h"

BOOL CAudioRepRecordingState::CanRecord()
{
    return m_owner->GetCaptureState() == kReplacerCapturePaused;
}

BOOL CAudioRepRecordingState::CanPause()
{
    return m_owner->GetCaptureState() == kReplacerCapturing;
}
