/*
 * Turns the local time into text in one of six layouts chosen by m_format. Format asks the clock,
 * which SetClock can replace, checks the fields and only then builds the text; an empty string
 * stands for every failure.
 */
#include "CVxDateGenerator.h"

#include "CTime.h"

namespace {
const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const int kMaxLength = 128;

// Format indexes the name tables with these fields, so the ranges must hold first. Second 60
// allows for a leap second, and the years 0 to 9999 fit four digits.
bool IsValid(const struct tm& t)
{
    return t.tm_wday >= 0 && t.tm_wday < 7 && t.tm_mon >= 0 && t.tm_mon < 12 && t.tm_mday >= 1 && t.tm_mday <= 31 &&
           t.tm_hour >= 0 && t.tm_hour < 24 && t.tm_min >= 0 && t.tm_min < 60 && t.tm_sec >= 0 && t.tm_sec <= 60 &&
           t.tm_year >= -1900 && t.tm_year <= 9999 - 1900;
}
} // namespace

CVxDateGenerator::CVxDateGenerator() : m_format(4), m_clock(&CVxDateGenerator::SystemClock)
{
}

void CVxDateGenerator::SetClock(VxLocalClock clock)
{
    // A null clock brings the system clock back.
    m_clock = clock ? clock : &CVxDateGenerator::SystemClock;
}

bool CVxDateGenerator::SystemClock(struct tm& local)
{
    return CTime::GetCurrentTime().GetLocalTm(local);
}

CString CVxDateGenerator::Format() const
{
    struct tm t = {};
    if (!m_clock(t) || !IsValid(t))
        return CString();
    const int year = t.tm_year + 1900;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    const char* const half = t.tm_hour < 12 ? "AM" : "PM";
    CString text;
    switch (m_format)
    {
    case 0:
        text.Format("%s, %s %02d, %04d", kDays[t.tm_wday], kMonths[t.tm_mon], t.tm_mday, year);
        break;
    case 1:
        // The precision cuts names to three letters, and 2005 % 100 gives "05".
        text.Format("%.3s, %.3s %02d, %02d", kDays[t.tm_wday], kMonths[t.tm_mon], t.tm_mday, year % 100);
        break;
    case 2:
        // The hour is not padded: 9:05:07 gives "9-05-07".
        text.Format("%d-%02d-%02d", t.tm_hour, t.tm_min, t.tm_sec);
        break;
    case 3:
        text.Format("%d-%02d", t.tm_hour, t.tm_min);
        break;
    case 4:
        text.Format("%d-%02d-%02d %s", hour12, t.tm_min, t.tm_sec, half);
        break;
    case 5:
        text.Format("%d-%02d %s", hour12, t.tm_min, half);
        break;
    default:
        return CString();
    }
    return text.GetLength() <= kMaxLength ? text : CString();
}
