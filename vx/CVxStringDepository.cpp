/*
 * Keeps texts by integer id in a hash map that only the constructors fill; afterwards it serves
 * lookups by id, searches by text and iteration.
 */
#include "CVxStringDepository.h"

#include "CVxExceptionKinds.h"

CVxStringDepository::CVxStringDepository()
{
    m_map.InitHashTable(kBucketCount);
}

CVxStringDepository::CVxStringDepository(std::initializer_list<CVxStringDepositoryEntry> entries)
    : CVxStringDepository(static_cast<int>(entries.size()), entries.begin())
{
}

CVxStringDepository::CVxStringDepository(int count, const CVxStringDepositoryEntry* entries)
{
    if (count <= 0 || !entries)
        throw CVxInvalidArgumentException("");
    // The bucket count fixes the iteration order, so it is set before the first entry goes in. Ids
    // 0 to 15 all fall into bucket 0 and id 16 into bucket 1.
    m_map.InitHashTable(kBucketCount);
    Add(count, entries);
}

CVxStringDepository::~CVxStringDepository() = default;

void CVxStringDepository::Add(int count, const CVxStringDepositoryEntry* entries)
{
    for (int i = 0; i < count; ++i)
        m_map.SetAt(entries[i].m_id, entries[i].m_text);
}

CString CVxStringDepository::GetString(int id) const
{
    CString text;
    if (!m_map.Lookup(id, text))
        throw CVxInvalidArgumentException("");
    return text;
}

BOOL CVxStringDepository::Lookup(int id, CString& text) const
{
    return m_map.Lookup(id, text);
}

int CVxStringDepository::FindId(const CString& text, int notFound) const
{
    // A linear walk. When ids 1 and 2 are added in that order with equal texts, both sit in bucket
    // 0 with the newer first, so 2 is returned.
    for (POSITION pos = GetStartPosition(); pos;)
    {
        CString entry;
        int id;
        GetNextEntry(pos, entry, id);
        if (entry == text)
            return id;
    }
    return notFound;
}

POSITION CVxStringDepository::GetStartPosition() const
{
    return m_map.GetStartPosition();
}

void CVxStringDepository::GetNextEntry(POSITION& pos, CString& text, int& id) const
{
    // Moves pos on, to null after the last entry; pos must not be null on entry.
    m_map.GetNextAssoc(pos, id, text);
}
