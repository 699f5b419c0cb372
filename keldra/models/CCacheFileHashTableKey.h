// The key of a cached picture: the media file's full path and its modification time. Letter case
// of the path does not matter: the key keeps the string hash of the lower-cased path, and two keys
// are equal when their hashes, their paths without regard to case and their times are equal.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "CTime.h"

class CCacheFileHashTableKey : public CObject
{
public:
    CCacheFileHashTableKey() = default;
    CCacheFileHashTableKey(const CString& name, const CTime& time);
    CCacheFileHashTableKey(const CCacheFileHashTableKey&) = default;
    CCacheFileHashTableKey& operator=(const CCacheFileHashTableKey&) = default;

    const CString& GetName() const { return m_name; }
    const CTime& GetTime() const { return m_time; }
    UINT GetHash() const { return m_hash; }

    bool operator==(const CCacheFileHashTableKey& other) const;

private:
    CString m_name;
    CTime m_time;
    UINT m_hash = 0;
};

// The bucket of a key in the index's map.
inline UINT HashKey(const CCacheFileHashTableKey& key)
{
    return key.GetHash();
}
