/*
 * Splits a time in seconds into clock fields: 3725.5 gives 1, 2, 5 and 500.
 */
#include "CMMTimeParts.h"

void CMMTimeParts::SetSeconds(double seconds)
{
    const int whole = static_cast<int>(seconds);
    const int totalMilliseconds = static_cast<int>(seconds * 1000.0);
    m_milliseconds = totalMilliseconds - whole * 1000;
    m_hours = whole / 3600;
    m_minutes = (whole % 3600) / 60;
    m_seconds = (whole % 3600) % 60;
}
