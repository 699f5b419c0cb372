// The clock of a join: every sample of a recording is moved by the offset, which is where the
// recordings before it ended (the stop time of the last sample written, whichever stream it
// belonged to). Times are 64-bit 100-ns units; the toolkit passes them as 32-bit halves.
#pragma once

#include <windows.h>

class JoinTimeline
{
public:
    static LONGLONG FromHalves(long low, long high);
    static void ToHalves(LONGLONG time, long& low, long& high);
    // Whole seconds of a stop time, truncated: what the progress bar shows.
    static int Seconds(LONGLONG time);

    // Offset and last end back to 0, as at the start of a join.
    void Reset();
    // The next recording starts where the last written sample stopped.
    void Advance() { m_offset = m_lastEnd; }
    // A sample's times moved by the offset; its stop becomes the last end.
    void Retime(LONGLONG start, LONGLONG stop, LONGLONG& newStart, LONGLONG& newStop);

    LONGLONG Offset() const { return m_offset; }
    LONGLONG LastEnd() const { return m_lastEnd; }

private:
    LONGLONG m_offset = 0;
    LONGLONG m_lastEnd = 0;
};
