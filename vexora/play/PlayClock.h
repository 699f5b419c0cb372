// The clock the play control follows its position on: the performance counter.
#pragma once

#include <windows.h>

inline LONGLONG PlayClockNow()
{
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

// Seconds since a reading of PlayClockNow.
inline double PlayClockSecondsSince(LONGLONG then)
{
    LARGE_INTEGER frequency = {};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart > 0 ? static_cast<double>(PlayClockNow() - then) / frequency.QuadPart : 0.0;
}
