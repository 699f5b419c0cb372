#include "JoinTimeline.h"

namespace {

const LONGLONG kUnitsPerSecond = 10000000;

} // namespace

LONGLONG JoinTimeline::FromHalves(long low, long high)
{
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | static_cast<DWORD>(low));
}

void JoinTimeline::ToHalves(LONGLONG time, long& low, long& high)
{
    low = static_cast<long>(static_cast<DWORD>(static_cast<ULONGLONG>(time) & 0xFFFFFFFFu));
    high = static_cast<long>(static_cast<DWORD>(static_cast<ULONGLONG>(time) >> 32));
}

int JoinTimeline::Seconds(LONGLONG time)
{
    return static_cast<int>(time / kUnitsPerSecond);
}

void JoinTimeline::Reset()
{
    m_offset = 0;
    m_lastEnd = 0;
}

void JoinTimeline::Retime(LONGLONG start, LONGLONG stop, LONGLONG& newStart, LONGLONG& newStop)
{
    newStart = start + m_offset;
    newStop = stop + m_offset;
    m_lastEnd = newStop;
}
