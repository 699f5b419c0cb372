/*
 * Converts between a count of seconds and local calendar fields through the C library, with
 * separate calls for Windows and other hosts. The field getters and Format each convert m_time
 * afresh through GetLocalTm, so no broken-down time is stored. A failed conversion shows up as 0
 * from a getter and as empty text from Format.
 */
#include "CTime.h"

#include <cstring>

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
{
    struct tm local;
    std::memset(&local, 0, sizeof(local));
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative flag makes the library work out whether daylight saving time applies on that
    // date.
    local.tm_isdst = -1;
#ifdef _WIN32
    m_time = static_cast<LONGLONG>(_mktime64(&local));
#else
    m_time = static_cast<LONGLONG>(mktime(&local));
#endif
}

#ifdef _WIN32
CTime::CTime(const FILETIME& fileTime)
{
    // FILETIME counts 100 ns units from 1601-01-01; 11644473600 s separate the epochs.
    ULONGLONG ticks = (static_cast<ULONGLONG>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    // The quotient is made signed before the subtraction, so times before 1970 come out negative.
    // Fractions of a second are dropped.
    m_time = static_cast<LONGLONG>(ticks / 10000000ULL) - 11644473600LL;
}
#endif

CTime CTime::GetCurrentTime()
{
#ifdef _WIN32
    return CTime(static_cast<LONGLONG>(_time64(nullptr)));
#else
    return CTime(static_cast<LONGLONG>(time(nullptr)));
#endif
}

bool CTime::GetLocalTm(struct tm& out) const
{
#ifdef _WIN32
    __time64_t t = static_cast<__time64_t>(m_time);
    return _localtime64_s(&out, &t) == 0;
#else
    time_t t = static_cast<time_t>(m_time);
    return localtime_r(&t, &out) != nullptr;
#endif
}

namespace {
// Reads one tm member and shifts it to calendar numbering: a tm_year of 124 with offset 1900 gives
// 2024.
int LocalField(const CTime& time, int tm::*field, int offset)
{
    struct tm local;
    return time.GetLocalTm(local) ? local.*field + offset : 0;
}
} // namespace

int CTime::GetYear() const
{
    return LocalField(*this, &tm::tm_year, 1900);
}
int CTime::GetMonth() const
{
    return LocalField(*this, &tm::tm_mon, 1);
}
int CTime::GetDay() const
{
    return LocalField(*this, &tm::tm_mday, 0);
}
int CTime::GetHour() const
{
    return LocalField(*this, &tm::tm_hour, 0);
}
int CTime::GetMinute() const
{
    return LocalField(*this, &tm::tm_min, 0);
}
int CTime::GetSecond() const
{
    return LocalField(*this, &tm::tm_sec, 0);
}
int CTime::GetDayOfWeek() const
{
    // tm_wday counts from 0 for Sunday, so the result runs from 1 for Sunday to 7 for Saturday.
    return LocalField(*this, &tm::tm_wday, 1);
}

CString CTime::Format(LPCTSTR format) const
{
    struct tm local;
    char buffer[256];
    // strftime returns 0 when the result and its terminator do not fit, so text over 255
    // characters comes back empty.
    if (!format || !GetLocalTm(local) || std::strftime(buffer, sizeof(buffer), format, &local) == 0)
        return CString();
    return CString(buffer);
}
