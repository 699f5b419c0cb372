/*
 * Redirects one import slot of a loaded module to a recorder. The constructor finds the slot,
 * saves the address it holds, empties the name list and swaps the recorder in; the destructor puts
 * the address back. The recorder is a plain function with no object to reach, so the saved
 * function and the names are shared by the whole file.
 */
#include "MessageRegistrations.h"

#include <cstring>

namespace {

typedef UINT(WINAPI* RegisterFunction)(LPCSTR name);

RegisterFunction g_register = nullptr;
std::vector<std::string> g_names;

UINT WINAPI RecordRegistration(LPCSTR name)
{
    // A null name is noted as an empty one, since a string cannot be built from null.
    g_names.push_back(name ? name : "");
    return g_register(name);
}

// The import address slot of user32's RegisterWindowMessageA in the module; null when none.
void** FindSlot(HMODULE module)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!directory.VirtualAddress)
        return nullptr;
    for (const IMAGE_IMPORT_DESCRIPTOR* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name; ++entry)
    {
        // Names are read from OriginalFirstThunk, because the loader has overwritten the
        // FirstThunk table with addresses.
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), "user32.dll") != 0 ||
            !entry->OriginalFirstThunk)
            continue;
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        IMAGE_THUNK_DATA* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(const_cast<BYTE*>(base) + entry->FirstThunk);
        // The two tables run in parallel: the entry that names a function has its address at the
        // same index.
        for (; names->u1.AddressOfData; ++names, ++addresses)
        {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "RegisterWindowMessageA") == 0)
                return reinterpret_cast<void**>(&addresses->u1.Function);
        }
    }
    return nullptr;
}

} // namespace

MessageRegistrations::MessageRegistrations(HMODULE module) : m_slot(module ? FindSlot(module) : nullptr)
{
    if (!m_slot)
        return;
    m_original = *m_slot;
    // Set before the slot changes, so the recorder can forward its very first call.
    g_register = reinterpret_cast<RegisterFunction>(m_original);
    g_names.clear();
    Replace(reinterpret_cast<void*>(&RecordRegistration));
}

MessageRegistrations::~MessageRegistrations()
{
    // The slot lies inside the module, which must still be loaded here.
    if (m_slot)
        Replace(m_original);
}

std::vector<std::string> MessageRegistrations::Names(const std::string& prefix) const
{
    std::vector<std::string> names;
    for (const std::string& name : g_names)
    {
        // An empty prefix matches every name.
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    return names;
}

void MessageRegistrations::Replace(void* function)
{
    DWORD protection = 0;
    // The slot's page may be read-only, so it is made writable for the store and then given its
    // former protection again.
    if (!::VirtualProtect(m_slot, sizeof(*m_slot), PAGE_READWRITE, &protection))
        return;
    *m_slot = function;
    ::VirtualProtect(m_slot, sizeof(*m_slot), protection, &protection);
}
