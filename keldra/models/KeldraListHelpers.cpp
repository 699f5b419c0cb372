/*
 * Wraps the toolkit's device lists so that callers work with names while the lists work with
 * indices. Small private readers make one checked call each, and the public functions combine them
 * into listing, testing, selecting and naming. An index of -1 stands for both no selection and a
 * name not found, and several functions depend on telling the two apart.
 */
#include "KeldraListHelpers.h"

#include "CVxBstr.h"
#include "CVxStringDepository.h"
#include "RefPtr.h"
#include "VxHResult.h"

namespace {
const int kUnknownText = 0;

const CVxStringDepository& ListHelperTexts()
{
    static const CVxStringDepository texts{{kUnknownText, "Unknown"}};
    return texts;
}

long EntryCount(IVexoraDeviceList* pList)
{
    long count = 0;
    VxCheck(pList->get_Count(&count));
    return count;
}

long SelectedIndex(IVexoraDeviceList* pList)
{
    long index = -1;
    VxCheck(pList->get_SelectedIndex(&index));
    return index;
}

long FindEntry(IVexoraDeviceList* pList, const CString& name)
{
    CVxBstr wideName(name);
    long index = -1;
    VxCheck(pList->Find(wideName.Get(), &index));
    return index;
}

// The selected entry, or null when the list is empty or nothing is selected.
RefPtr<IVexoraDeviceEntry> SelectedEntry(IVexoraDeviceList* pList)
{
    RefPtr<IVexoraDeviceEntry> entry;
    if (EntryCount(pList) == 0)
    {
        return entry;
    }
    // A list with entries may still have none selected, so the index is tested as well before it
    // reaches get_Item.
    const long index = SelectedIndex(pList);
    if (index < 0)
    {
        return entry;
    }
    VxCheck(pList->get_Item(index, entry.Receive()));
    return entry;
}
} // namespace

int ListEntryNames(IVexoraDeviceList* pList, CStringArray& names, CStringArray& friendlyNames)
{
    // Cleared before the first call that can throw, so names from an earlier listing do not
    // survive a failure.
    names.RemoveAll();
    friendlyNames.RemoveAll();
    const long count = EntryCount(pList);
    int added = 0;
    for (long index = 0; index < count; ++index)
    {
        RefPtr<IVexoraDeviceEntry> entry;
        VxCheck(pList->get_Item(index, entry.Receive()));
        // A name that cannot be read counts as empty: such an entry cannot be selected by name.
        CVxBstr name;
        entry->get_Name(name.Receive());
        const CString nameText = name.ToString();
        if (nameText.IsEmpty())
        {
            // Skipping makes array positions differ from list indices: for entries a, unnamed, b,
            // the name b is at 1 in the array but at 2 in the list. Select by name, not by array
            // position.
            continue;
        }
        CVxBstr friendlyName;
        // Read before either array grows, so a failure here cannot leave a name without its
        // friendly name.
        VxCheck(entry->get_FriendlyName(friendlyName.Receive()));
        const CString friendlyText = friendlyName.ToString();
        names.Add(nameText);
        friendlyNames.Add(friendlyText.IsEmpty() ? ListHelperTexts().GetString(kUnknownText) : friendlyText);
        ++added;
    }
    return added;
}

BOOL IsEntrySelectedByName(IVexoraDeviceList* pList, const CString& name)
{
    const long selected = SelectedIndex(pList);
    // Without this test an absent name, found at -1, would equal a missing selection, also -1, and
    // count as selected.
    if (selected < 0)
    {
        return FALSE;
    }
    return FindEntry(pList, name) == selected;
}

void SelectEntryByName(IVexoraDeviceList* pList, const CString& name)
{
    if (EntryCount(pList) == 0)
    {
        return;
    }
    const long index = FindEntry(pList, name);
    if (index < 0)
    {
        VxCheck(pList->Select(-1));
        return;
    }
    // Select is skipped when the entry is already current, unlike in SelectEntryOrNone, which
    // calls it each time.
    if (index != SelectedIndex(pList))
    {
        VxCheck(pList->Select(index));
    }
}

void SelectEntryOrNone(IVexoraDeviceList* pList, const CString& name)
{
    if (EntryCount(pList) == 0)
    {
        return;
    }
    // Find's result goes straight to Select, so -1 for an absent name clears the selection.
    VxCheck(pList->Select(FindEntry(pList, name)));
}

CString GetSelectedEntryName(IVexoraDeviceList* pList)
{
    RefPtr<IVexoraDeviceEntry> entry = SelectedEntry(pList);
    if (!entry)
    {
        return CString();
    }
    CVxBstr name;
    VxCheck(entry->get_Name(name.Receive()));
    return name.ToString();
}

CString GetSelectedEntryFriendlyName(IVexoraDeviceList* pList)
{
    RefPtr<IVexoraDeviceEntry> entry = SelectedEntry(pList);
    if (!entry)
    {
        return CString();
    }
    CVxBstr name;
    VxCheck(entry->get_FriendlyName(name.Receive()));
    return name.ToString();
}
