// The current local date or time as text for file names (never a colon).
// Formats: 0 "Monday, December 14, 2026", 1 "Mon, Dec 14, 26",
// 2 "9-05-07" (24 h), 3 "9-05", 4 "9-05-07 PM" (12 h), 5 "9-05 PM".
// The text is made here rather than by the C run-time, whose flags for
// dropping leading zeros differ between platforms.
#pragma once

#include <ctime>

#include "CString.h"

// Fills the current local time; false when it cannot be had.
typedef bool (*VxLocalClock)(struct tm& local);

class CVxDateGenerator
{
public:
    static constexpr int kFormatCount = 6;

    CVxDateGenerator();
    virtual ~CVxDateGenerator() = default;

    // The clock's time in the generator's format; empty when the clock or
    // the formatting fails.
    virtual CString Format() const;

    void SetFormat(int format) { m_format = format; }
    int GetFormat() const { return m_format; }
    // Null restores the system clock.
    void SetClock(VxLocalClock clock);

    static bool SystemClock(struct tm& local);

private:
    int m_format;
    VxLocalClock m_clock;
};
