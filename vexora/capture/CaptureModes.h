// The capture control's numbers: states, start modes, target formats and property-page kinds.
#pragma once

enum CaptureState
{
    kStateNotReady = 0,
    kStateStopped = 1,
    kStatePreviewing = 2,
    kStatePreparing = 3,
    kStateCapturing = 4,
    kStatePaused = 5,
};

enum CaptureMode
{
    kModeContinuous = 0,
    kModeAudioOnly = 3,
    kModeManual = 4,
    kModeTimeDelay = 5,
    kModeManualAudio = 7,
    kModeTimeDelayAudio = 8,
};

enum TargetFormat
{
    kFormatAvi = 0,
    kFormatWav = 2,
    kFormatAsf = 9,
};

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

// Property-page kinds of HasPropertyPage / ShowPropertyPage.
enum PropertyPageKind
{
    kPageVideoCompressor = 14,
    kPageAudioCompressor = 15,
    kPageSoundDevice = 16,
    kPageFormat = 21,
};

inline bool IsKnownMode(long mode)
{
    return mode == kModeContinuous || mode == kModeAudioOnly || mode == kModeManual || mode == kModeTimeDelay ||
           mode == kModeManualAudio || mode == kModeTimeDelayAudio;
}

// Whether a mode records video: every mode but audio only (continuous records video when a
// video device is selected).
inline bool ModeTakesVideo(long mode)
{
    return mode != kModeAudioOnly;
}

// Whether a mode requires the audio device (continuous takes it when one is selected).
inline bool ModeRequiresAudio(long mode)
{
    return mode == kModeAudioOnly || mode == kModeManualAudio || mode == kModeTimeDelayAudio;
}

// Whether a mode leaves the audio out even when an audio device is selected.
inline bool ModeExcludesAudio(long mode)
{
    return mode == kModeManual || mode == kModeTimeDelay;
}

inline GatePolicy GatePolicyOfMode(long mode)
{
    if (mode == kModeManual || mode == kModeManualAudio)
    {
        return GatePolicy::Manual;
    }
    if (mode == kModeTimeDelay || mode == kModeTimeDelayAudio)
    {
        return GatePolicy::TimeDelay;
    }
    return GatePolicy::Continuous;
}
