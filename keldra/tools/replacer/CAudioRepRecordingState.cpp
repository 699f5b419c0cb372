/*
 * Record and Pause exclude each other: a paused capture allows recording, a running one allows
 * pausing.
 */
#include "CAudioRepRecordingState.h"

#include "VexoraValues.h"

BOOL CAudioRepRecordingState::CanRecord()
{
    return m_owner->GetCaptureState() == VexoraCapturePaused;
}

BOOL CAudioRepRecordingState::CanPause()
{
    return m_owner->GetCaptureState() == VexoraCaptureCapturing;
}
