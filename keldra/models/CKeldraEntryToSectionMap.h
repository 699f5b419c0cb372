// The section of each registry entry, looked up by the entry's id (257 buckets).
#pragma once

#include "CKeldraEntrySectionPair.h"
#include "CMap.h"

class CKeldraEntryToSectionMap
{
public:
    // A later pair of the same entry replaces the earlier one. No pairs (a count of 0 or less)
    // throws CVxInvalidArgumentException with an empty text.
    CKeldraEntryToSectionMap(int count, const CKeldraEntrySectionPair* pairs);
    CKeldraEntryToSectionMap(const CKeldraEntryToSectionMap&) = delete;
    CKeldraEntryToSectionMap& operator=(const CKeldraEntryToSectionMap&) = delete;

    // The section id of the entry; CVxInvalidArgumentException with an empty text for an entry
    // the map does not hold.
    int GetSectionId(int entryId) const;

private:
    CMap<int, int, int, int> m_map;
};
