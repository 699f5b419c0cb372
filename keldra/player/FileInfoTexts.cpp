#include "FileInfoTexts.h"

#include <ctime>

namespace {

const size_t kMaxDateLength = 128;

// The platform's run-time writes its long date and time for "%#c", but the run-times differ on
// the "#" flag (some ignore the conversion, some print it): the same text is spelt here with the
// conversions every run-time has, as the platform's run-time gives it in the C locale.
const char kLongDateTime[] = "%A, %B %d, %Y %H:%M:%S";
const char kLongDate[] = "%A, %B %d, %Y";

CString FormatLocal(const CTime& time, const char* pattern)
{
    struct tm local = {};
    if (!time.GetLocalTm(local))
        return CString();
    char text[kMaxDateLength + 1] = "";
    if (std::strftime(text, sizeof(text), pattern, &local) == 0)
        return CString();
    return CString(text);
}

CString FormatNumber(const char* pattern, double value)
{
    CString text;
    text.Format(pattern, value);
    return text;
}

CString FormatCount(const char* pattern, long value)
{
    CString text;
    text.Format(pattern, static_cast<int>(value));
    return text;
}

} // namespace

CString FormatVideoDataRate(long bitsPerSecond)
{
    return FormatNumber("%g Kb/Second", bitsPerSecond / 8192.0);
}

CString FormatAudioDataRate(long bytesPerSecond)
{
    return FormatNumber("%g Kb/Second", bytesPerSecond / 1024.0);
}

CString FormatSampleRate(long samplesPerSecond)
{
    return FormatNumber("%g Khz", samplesPerSecond * 0.001);
}

CString FormatChannels(long channels)
{
    if (channels == 1)
        return CString("1 (Mono)");
    if (channels == 2)
        return CString("2 (Stereo)");
    return FormatCount("%d", channels);
}

CString FormatPixels(long pixels)
{
    return FormatCount("%d Pixels", pixels);
}

CString FormatSeconds(double seconds)
{
    return FormatNumber("%g Seconds", seconds);
}

CString FormatFrameCount(long frames)
{
    return FormatCount("%d", frames);
}

CString FormatFrameRate(double framesPerSecond)
{
    return FormatNumber("%g Frames/Second", framesPerSecond);
}

CString FormatBits(long bits)
{
    return FormatCount("%d Bit", bits);
}

CString FormatLongDateTime(const CTime& time)
{
    return FormatLocal(time, kLongDateTime);
}

CString FormatLongDate(const CTime& time)
{
    return FormatLocal(time, kLongDate);
}
