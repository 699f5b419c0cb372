// A media time split into hours, minutes, seconds and milliseconds for the status bar.
#pragma once

class CMMTimeParts
{
public:
    // Whole seconds and milliseconds are each truncated toward zero.
    void SetSeconds(double seconds);

    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    int m_milliseconds = 0;
};
