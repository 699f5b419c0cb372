// A reference time (100 ns units) with conversions to and from milliseconds.
#pragma once

#include "BasePlatform.h"

const LONGLONG MILLISECONDS = 1000; // per second
const LONGLONG UNITS = 10000000;    // 100 ns units per second

class CRefTime
{
public:
    REFERENCE_TIME m_time;

    CRefTime() : m_time(0) {}
    // Widened before multiplying: 300,000 ms is 3,000,000,000 units, too large for a LONG. The
    // argument's type picks the unit: CRefTime(5L) holds 50,000, CRefTime(5LL) holds 5.
    explicit CRefTime(LONG msecs) : m_time(static_cast<REFERENCE_TIME>(msecs) * (UNITS / MILLISECONDS)) {}
    CRefTime(REFERENCE_TIME rt) : m_time(rt) {}

    operator REFERENCE_TIME() const { return m_time; }
    CRefTime& operator=(const REFERENCE_TIME& rt)
    {
        m_time = rt;
        return *this;
    }
    CRefTime& operator+=(const CRefTime& rt)
    {
        m_time += rt.m_time;
        return *this;
    }
    CRefTime& operator-=(const CRefTime& rt)
    {
        m_time -= rt.m_time;
        return *this;
    }
    // Rounds toward zero: 19,999 units give 1 and -19,999 give -1. The result must fit a LONG,
    // about 24 days.
    LONG Millisecs() const { return static_cast<LONG>(m_time / (UNITS / MILLISECONDS)); }
    REFERENCE_TIME GetUnits() const { return m_time; }
};
