// A point in time as whole seconds since 1970-01-01 00:00 UTC (64 bits).
#pragma once

#include <ctime>

#include "CString.h"
#include "KfwTypes.h"

class CTime
{
public:
    CTime() = default;
    explicit CTime(LONGLONG seconds) : m_time(seconds) {}
    // A local date and time; an invalid one gives the time -1.
    CTime(int year, int month, int day, int hour, int minute, int second);
#ifdef _WIN32
    explicit CTime(const FILETIME& fileTime);
#endif

    static CTime GetCurrentTime();

    LONGLONG GetTime() const
    {
        return m_time;
    }
    // Local broken-down time; false when the time cannot be converted.
    bool GetLocalTm(struct tm& out) const;
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    // strftime of the local time; empty when the conversion fails.
    CString Format(LPCTSTR format) const;

    bool operator==(const CTime& other) const
    {
        return m_time == other.m_time;
    }
    bool operator!=(const CTime& other) const
    {
        return m_time != other.m_time;
    }
    bool operator<(const CTime& other) const
    {
        return m_time < other.m_time;
    }
    bool operator>(const CTime& other) const
    {
        return m_time > other.m_time;
    }
    bool operator<=(const CTime& other) const
    {
        return m_time <= other.m_time;
    }
    bool operator>=(const CTime& other) const
    {
        return m_time >= other.m_time;
    }

private:
    LONGLONG m_time = 0;
};
