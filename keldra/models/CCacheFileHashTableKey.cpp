/*
 * Hashes a lower-cased copy of the path while keeping the path as given, and compares hash and
 * time before the costlier text comparison.
 */
#include "CCacheFileHashTableKey.h"

#include "CMap.h"

CCacheFileHashTableKey::CCacheFileHashTableKey(const CString& name, const CTime& time) : m_name(name), m_time(time)
{
    CString lower(name);
    lower.MakeLower();
    m_hash = ::HashKey(static_cast<LPCTSTR>(lower));
}

bool CCacheFileHashTableKey::operator==(const CCacheFileHashTableKey& other) const
{
    return m_hash == other.m_hash && m_time == other.m_time && m_name.CompareNoCase(other.m_name) == 0;
}
