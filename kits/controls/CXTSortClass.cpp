/*
 * Sorts in three passes: collect texts and item data, let the control sort, restore the data. The
 * list passes only item data to the comparison, so each item temporarily carries its index into
 * the collected table. Code that reads item data during the sort sees these indexes.
 */
#include "CXTSortClass.h"

#include <vector>

namespace {

struct SortEntry
{
    CString text;
    DWORD_PTR data;
};

struct SortContext
{
    const std::vector<SortEntry>* entries;
    BOOL ascending;
};

int CALLBACK CompareEntries(LPARAM first, LPARAM second, LPARAM context)
{
    const SortContext* sort = reinterpret_cast<const SortContext*>(context);
    const std::vector<SortEntry>& entries = *sort->entries;
    int order = lstrcmpiA(entries[static_cast<size_t>(first)].text, entries[static_cast<size_t>(second)].text);
    return sort->ascending ? order : -order;
}

} // namespace

CXTSortClass::CXTSortClass(CListCtrl* pList, int nColumn) : m_pList(pList), m_nColumn(nColumn)
{
}

void CXTSortClass::Sort(BOOL bAscending)
{
    // Each item's data is swapped for its index into a table of texts while the control sorts,
    // then put back.
    int count = m_pList->GetItemCount();
    std::vector<SortEntry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        entries.push_back({m_pList->GetItemText(i, m_nColumn), m_pList->GetItemData(i)});
        m_pList->SetItemData(i, static_cast<DWORD_PTR>(i));
    }
    SortContext context = {&entries, bAscending};
    m_pList->SortItems(CompareEntries, reinterpret_cast<DWORD_PTR>(&context));
    // If "b" with data 70 and "a" with data 80 are sorted ascending, the first item now carries
    // index 1 and gets 80 back.
    for (int i = 0; i < count; ++i)
        m_pList->SetItemData(i, entries[m_pList->GetItemData(i)].data);
}
