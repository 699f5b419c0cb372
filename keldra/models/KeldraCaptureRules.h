// The rules of a recording that depend on nothing but numbers: which start mode the capture
// control is given, which target format fits the streams a source offers, the realised frame
// rate and the rounding of the capture area. The models apply them to what the capture control
// reports; they stand alone so that they are checked on every platform.
#pragma once

#include "KfwTypes.h"

// Capture modes of the stream model.
enum KeldraCaptureMode
{
    KeldraContinuousMode = 0,
    KeldraTimeDelayMode = 1,
    KeldraManualMode = 2
};

// The capture control's start mode for a capture mode, with or without sound; CVxException with
// an empty text for an unknown capture mode.
int KeldraStartMode(int captureMode, BOOL withAudio);
// Whether a start mode takes its frames one by one at the caller's request.
BOOL KeldraIsManualStartMode(int startMode);

// Whether the target format of that number can record what the source offers; a format that is
// not in the table, or that is only taken explicitly, never can.
BOOL KeldraIsTargetFormatUsable(int number, BOOL hasVideo, BOOL hasAudio);
// The format chosen when the current one cannot record: AVI, or the audio-only format for a
// source with sound and no video.
int KeldraDefaultTargetFormat(BOOL hasVideo, BOOL hasAudio);

// a * b / c rounded half away from zero, with a 64-bit product; -1 for a zero divisor or a
// result beyond 32 bits. The system's MulDiv, which the frame rate is defined by.
int KeldraMulDiv(int a, int b, int c);
// The realised rate in thousandths of a frame per second; -1 for a duration of 0.
int KeldraCaptureRate(int frames, LONGLONG durationMs);

// A side of the capture area rounded down to a multiple of 4, at least 4.
int KeldraRoundedSide(int side);
BOOL KeldraIsAreaRounded(int width, int height);
