// The texts of the File Information sheet's values. A value that cannot be read is never
// formatted: its field keeps "None".
#pragma once

#include "CString.h"
#include "CTime.h"

// "%g Kb/Second" of a video data rate in bits per second, kilobits of 1024 bytes.
CString FormatVideoDataRate(long bitsPerSecond);
// "%g Kb/Second" of an audio data rate in bytes per second.
CString FormatAudioDataRate(long bytesPerSecond);
// "%g Khz".
CString FormatSampleRate(long samplesPerSecond);
// "1 (Mono)", "2 (Stereo)", else the plain count.
CString FormatChannels(long channels);
CString FormatPixels(long pixels);
CString FormatSeconds(double seconds);
CString FormatFrameCount(long frames);
CString FormatFrameRate(double framesPerSecond);
CString FormatBits(long bits);
// The long local date and time, "Monday, December 07, 2026 18:05:09"; empty when the time has
// no local form.
CString FormatLongDateTime(const CTime& time);
// The long local date, "Monday, December 07, 2026"; empty when the time has no local form.
CString FormatLongDate(const CTime& time);
