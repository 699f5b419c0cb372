/*
 * Keeps two maps in step: folded path to items, for Find, and item to folded path, so that Remove
 * can reach an entry knowing only the item. Several items may share a path, but an item has one
 * path at a time.
 */
#include "CKeldraWorklistPathIndex.h"

#include <cstring>

std::string CKeldraWorklistPathIndex::Key(const CString& path)
{
    const char* text = path;
    std::string key(text, std::strlen(text));
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
        {
            // 'C' (67) becomes 67 - 65 + 97 = 99, 'c'; bytes outside A to Z stay as they are.
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

void CKeldraWorklistPathIndex::Set(const void* item, const CString& path)
{
    // Without this a refiled item would still be found under its old path.
    Remove(item);
    std::string key = Key(path);
    m_itemsOfPath.emplace(key, item);
    m_pathOfItem.emplace(item, std::move(key));
}

void CKeldraWorklistPathIndex::Remove(const void* item)
{
    const auto filed = m_pathOfItem.find(item);
    if (filed == m_pathOfItem.end())
    {
        return;
    }
    auto range = m_itemsOfPath.equal_range(filed->second);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second == item)
        {
            m_itemsOfPath.erase(it);
            // An item is filed once, and the erased iterator must not be advanced.
            break;
        }
    }
    m_pathOfItem.erase(filed);
}

void CKeldraWorklistPathIndex::Clear()
{
    m_itemsOfPath.clear();
    m_pathOfItem.clear();
}

std::vector<const void*> CKeldraWorklistPathIndex::Find(const CString& path) const
{
    std::vector<const void*> items;
    auto range = m_itemsOfPath.equal_range(Key(path));
    for (auto it = range.first; it != range.second; ++it)
    {
        items.push_back(it->second);
    }
    return items;
}
