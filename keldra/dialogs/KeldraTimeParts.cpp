/*
 * Splits a count of seconds into clock parts and joins such parts again, without carrying an
 * excess from one part into the next.
 */
#include "KeldraTimeParts.h"

#include <algorithm>

namespace {

const int kMaxHours = 99;
const int kMaxMinutesOrSeconds = 59;
const int kSecondsPerHour = 3600;
const int kSecondsPerMinute = 60;

} // namespace

KeldraTimeParts TimePartsOfSeconds(double seconds)
{
    const int whole = static_cast<int>(seconds);
    KeldraTimeParts parts;
    // Tenths are cut, not rounded: 1.5 gives 15 - 10 = 5. A negative time would give negative
    // tenths, so they stop at 0.
    parts.tenths = std::max(0, static_cast<int>(10 * seconds) - 10 * whole);
    parts.hours = std::min(kMaxHours, whole / kSecondsPerHour);
    parts.minutes = std::min(kMaxMinutesOrSeconds, (whole % kSecondsPerHour) / kSecondsPerMinute);
    parts.seconds = std::min(kMaxMinutesOrSeconds, whole % kSecondsPerMinute);
    return parts;
}

double SecondsOfTimeParts(const KeldraTimeParts& parts)
{
    return parts.hours * static_cast<double>(kSecondsPerHour) +
           std::min(parts.minutes, kMaxMinutesOrSeconds) * kSecondsPerMinute +
           std::min(parts.seconds, kMaxMinutesOrSeconds) + parts.tenths * 0.1;
}
