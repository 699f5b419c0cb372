#include "CAudioRepRecordingState.h"

namespace {

const long kCapturing = 4;
const long kCapturePaused = 5;

} // namespace

BOOL CAudioRepRecordingState::CanRecord()
{
    return m_owner->GetCaptureState() == kCapturePaused;
}

BOOL CAudioRepRecordingState::CanPause()
{
    return m_owner->GetCaptureState() == kCapturing;
}
