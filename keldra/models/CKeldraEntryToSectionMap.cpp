/*
 * Builds a hash table once from an array of pairs and answers lookups by entry id; nothing changes
 * it after construction.
 */
#include "CKeldraEntryToSectionMap.h"

#include "CVxExceptionKinds.h"

namespace {
const UINT kBucketCount = 257;
}

CKeldraEntryToSectionMap::CKeldraEntryToSectionMap(int count, const CKeldraEntrySectionPair* pairs)
{
    if (count <= 0 || pairs == nullptr)
    {
        throw CVxInvalidArgumentException("");
    }
    // The bucket count has to be set while the map is still empty.
    m_map.InitHashTable(kBucketCount);
    for (int i = 0; i < count; ++i)
    {
        m_map.SetAt(pairs[i].entryId, pairs[i].sectionId);
    }
}

int CKeldraEntryToSectionMap::GetSectionId(int entryId) const
{
    int sectionId = 0;
    if (!m_map.Lookup(entryId, sectionId))
    {
        // A miss throws, so the initial 0 is not mistaken for a section id.
        throw CVxInvalidArgumentException("");
    }
    return sectionId;
}
