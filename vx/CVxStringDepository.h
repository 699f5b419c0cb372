// An id-to-text table built once from (id, text) pairs. It hashes into 257
// buckets by ((unsigned id) >> 4) % 257, new entries at the head of their
// bucket, and iterates bucket by bucket: callers fill choice lists in that
// order, so it is part of the contract.
#pragma once

#include <initializer_list>

#include "CMap.h"
#include "CString.h"
#include "CVxStringDepositoryEntry.h"

class CVxStringDepository
{
public:
    static constexpr UINT kBucketCount = 257;

    CVxStringDepository();
    // Adds the entries in order, a repeated id replacing the earlier text; an
    // empty list (or a count of 0 or less) throws CVxInvalidArgumentException.
    CVxStringDepository(std::initializer_list<CVxStringDepositoryEntry> entries);
    CVxStringDepository(int count, const CVxStringDepositoryEntry* entries);
    CVxStringDepository(const CVxStringDepository&) = delete;
    CVxStringDepository& operator=(const CVxStringDepository&) = delete;
    virtual ~CVxStringDepository();

    // The text of the id; CVxInvalidArgumentException for an unknown id.
    CString GetString(int id) const;
    BOOL Lookup(int id, CString& text) const;
    // The id of the first entry in iteration order whose text equals the
    // given one exactly; notFound when none does.
    int FindId(const CString& text, int notFound) const;
    POSITION GetStartPosition() const;
    void GetNextEntry(POSITION& pos, CString& text, int& id) const;
    INT_PTR GetCount() const { return m_map.GetCount(); }

private:
    void Add(int count, const CVxStringDepositoryEntry* entries);

    CMap<int, int, CString, const CString&> m_map;
};
