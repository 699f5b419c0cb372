// The full paths of the worklist's items, looked up without regard to letter case in constant
// time, so that adding or reading thousands of items does not compare every pair of paths.
// Paths compare as CString::CompareNoCase does: ASCII letters folded, up to the first zero byte.
// Items are named by address only; the index never touches them.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "CString.h"

class CKeldraWorklistPathIndex
{
public:
    // Files the item under the path, in place of the path it had.
    void Set(const void* item, const CString& path);
    void Remove(const void* item);
    void Clear();
    // Every item filed under the path (in no particular order); empty when none.
    std::vector<const void*> Find(const CString& path) const;
    size_t GetCount() const { return m_pathOfItem.size(); }

private:
    static std::string Key(const CString& path);

    std::unordered_multimap<std::string, const void*> m_itemsOfPath;
    std::unordered_map<const void*, std::string> m_pathOfItem;
};
