// The capture control's own numbers (notifications, preview taps, gate policies) and the rules of
// its start modes; the interface's values are VexoraValues.h's.
#pragma once

#include "VexoraValues.h"

// Notification codes: the wParam of the caller's registered message.
enum CaptureNotification
{
    kNotifyState = 0,
    kNotifyCompleted = 1,
    kNotifyError = 2,
    kNotifyProgress = 3,
};

// Where the sound preview listens: the device's sound as it comes in, the sound as the
// recording takes it in (its format, after the effect stage), or the recorded sound compressed
// and decoded back.
enum AudioPreviewTap
{
    kTapInput = 0,
    kTapInputAndEffects = 1,
    kTapOutput = 2,
};

// How the frame gate passes video frames.
enum class GatePolicy
{
    Continuous,
    TimeDelay,
    Manual
};

inline bool IsKnownMode(long mode)
{
    return mode == VexoraStartContinuous || mode == VexoraStartAudioOnly || mode == VexoraStartManual ||
           mode == VexoraStartTimeDelay || mode == VexoraStartManualWithAudio || mode == VexoraStartTimeDelayWithAudio;
}

// Whether a mode records video: every mode but audio only (continuous records video when a
// video device is selected).
inline bool ModeTakesVideo(long mode)
{
    return mode != VexoraStartAudioOnly;
}

// Whether a mode requires the audio device (continuous takes it when one is selected).
inline bool ModeRequiresAudio(long mode)
{
    return mode == VexoraStartAudioOnly || mode == VexoraStartManualWithAudio || mode == VexoraStartTimeDelayWithAudio;
}

// Whether a mode leaves the audio out even when an audio device is selected.
inline bool ModeExcludesAudio(long mode)
{
    return mode == VexoraStartManual || mode == VexoraStartTimeDelay;
}

inline GatePolicy GatePolicyOfMode(long mode)
{
    if (mode == VexoraStartManual || mode == VexoraStartManualWithAudio)
    {
        return GatePolicy::Manual;
    }
    if (mode == VexoraStartTimeDelay || mode == VexoraStartTimeDelayWithAudio)
    {
        return GatePolicy::TimeDelay;
    }
    return GatePolicy::Continuous;
}
