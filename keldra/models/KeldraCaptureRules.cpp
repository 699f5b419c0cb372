/*
 * Works out a recording's start mode, target format, frame rate and capture area. Only the format
 * test looks beyond its arguments, to the shared target format table. The rate rests on
 * KeldraMulDiv and the area test on KeldraRoundedSide, so a change to either helper carries over
 * to its caller.
 */
#include "KeldraCaptureRules.h"

#include "CKeldraTargetFormats.h"
#include "CVxException.h"
#include "VexoraValues.h"

int KeldraStartMode(int captureMode, BOOL withAudio)
{
    switch (captureMode)
    {
    // Continuous mode has one start mode, so withAudio makes no difference here.
    case KeldraContinuousMode:
        return VexoraStartContinuous;
    case KeldraTimeDelayMode:
        return withAudio ? VexoraStartTimeDelayWithAudio : VexoraStartTimeDelay;
    case KeldraManualMode:
        return withAudio ? VexoraStartManualWithAudio : VexoraStartManual;
    default:
        throw CVxException("");
    }
}

BOOL KeldraIsManualStartMode(int startMode)
{
    return startMode == VexoraStartManual || startMode == VexoraStartManualWithAudio;
}

BOOL KeldraIsTargetFormatUsable(int number, BOOL hasVideo, BOOL hasAudio)
{
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    CKeldraTargetFormat format;
    if (!formats->Lookup(format, number) || format.IsExplicitOnly())
    {
        return FALSE;
    }
    if (hasVideo)
    {
        return (hasAudio ? format.AllowsVideoAndAudio() : format.AllowsVideoOnly()) != 0;
    }
    // A source with neither stream ends here as FALSE, whatever the format allows.
    return hasAudio && format.AllowsAudioOnly() != 0;
}

int KeldraDefaultTargetFormat(BOOL hasVideo, BOOL hasAudio)
{
    if (!hasVideo && hasAudio)
    {
        return CKeldraTargetFormats::AudioOnlyFormat;
    }
    return CKeldraTargetFormats::AviFormat;
}

int KeldraMulDiv(int a, int b, int c)
{
    if (c == 0)
    {
        return -1;
    }
    const long long product = static_cast<long long>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const unsigned long long magnitude =
        product < 0 ? 0ULL - static_cast<unsigned long long>(product) : static_cast<unsigned long long>(product);
    const unsigned long long divisor =
        c < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(c)) : static_cast<unsigned long long>(c);
    // Adding half the divisor rounds halves away from zero: 7 / 2 gives (7 + 1) / 2 = 4, and -7 /
    // 2 gives -4 once the sign is put back.
    const unsigned long long quotient = (magnitude + divisor / 2) / divisor;
    // A negative result may reach one further, as int goes down to -2147483648.
    if (quotient > 0x7FFFFFFFULL + (negative ? 1 : 0))
    {
        return -1;
    }
    return negative ? static_cast<int>(0 - static_cast<long long>(quotient)) : static_cast<int>(quotient);
}

int KeldraCaptureRate(int frames, LONGLONG durationMs)
{
    // 50 frames in 2000 ms give 1000000 * 50 / 2000 = 25000, or 25 frames per second.
    return KeldraMulDiv(1000000, frames, static_cast<int>(durationMs));
}

int KeldraRoundedSide(int side)
{
    const int rounded = 4 * (side / 4);
    // 1023 becomes 1020; 3 divides to 0 and, like a negative side, is raised to 4.
    return rounded < 4 ? 4 : rounded;
}

BOOL KeldraIsAreaRounded(int width, int height)
{
    return width == KeldraRoundedSide(width) && height == KeldraRoundedSide(height);
}
