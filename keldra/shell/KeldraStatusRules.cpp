#include "KeldraStatusRules.h"

#include "KeldraCaptureRules.h"
#include "KeldraShellResources.h"
#include "VexoraValues.h"

namespace {

const LONGLONG kBlinkPeriodMs = 1000;

// Per capture mode: the steady picture and the blink picture.
struct IconPair
{
    UINT steady;
    UINT blink;
};
const IconPair kRecordIcons[3] = {
    {IDI_KELDRA_RECORD_CONTINUOUS, IDI_KELDRA_RECORD_CONTINUOUS_BLINK},
    {IDI_KELDRA_RECORD_TIME_DELAY, IDI_KELDRA_RECORD_TIME_DELAY_BLINK},
    {IDI_KELDRA_RECORD_MANUAL, IDI_KELDRA_RECORD_MANUAL_BLINK},
};
const int kTrayStates[3] = {KeldraTrayContinuous, KeldraTrayTimeDelay, KeldraTrayManual};

BOOL IsKnownCaptureMode(int captureMode)
{
    return captureMode >= KeldraContinuousMode && captureMode <= KeldraManualMode;
}

} // namespace

int KeldraStatusModeFor(int captureState)
{
    if (captureState == VexoraCaptureCapturing)
        return KeldraStatusCapturing;
    if (captureState == VexoraCapturePaused)
        return KeldraStatusPaused;
    return KeldraStatusIdle;
}

int KeldraTrayStateFor(int statusMode, int captureMode, int currentState)
{
    if (statusMode == KeldraStatusPaused)
        return KeldraTrayPaused;
    if (statusMode != KeldraStatusCapturing)
        return KeldraTrayIdle;
    return IsKnownCaptureMode(captureMode) ? kTrayStates[captureMode] : currentState;
}

int KeldraBlinkedTrayState(int state)
{
    switch (state)
    {
    case KeldraTrayContinuous:
    case KeldraTrayTimeDelay:
    case KeldraTrayManual:
        return state + 1;
    case KeldraTrayContinuousBlink:
    case KeldraTrayTimeDelayBlink:
    case KeldraTrayManualBlink:
        return state - 1;
    default:
        return state;
    }
}

BOOL KeldraIsBlinkDue(LONGLONG elapsedMs, LONGLONG lastBlinkMs)
{
    return elapsedMs - lastBlinkMs >= kBlinkPeriodMs;
}

BOOL KeldraAdvanceBlinkClock(LONGLONG elapsedMs, LONGLONG& lastBlinkMs)
{
    if (elapsedMs <= 0)
    {
        lastBlinkMs = 0;
        return FALSE;
    }
    if (!KeldraIsBlinkDue(elapsedMs, lastBlinkMs))
        return FALSE;
    lastBlinkMs = elapsedMs;
    return TRUE;
}

UINT KeldraRecordIconFor(int captureState, int captureMode, LONGLONG lastBlinkMs, UINT shownIcon)
{
    if (captureState == VexoraCapturePaused)
        return IDI_KELDRA_RECORD_PAUSED;
    if (!IsKnownCaptureMode(captureMode))
        return 0;
    const IconPair& pair = kRecordIcons[captureMode];
    if (lastBlinkMs == 0 || shownIcon != pair.steady)
        return pair.steady;
    return pair.blink;
}
