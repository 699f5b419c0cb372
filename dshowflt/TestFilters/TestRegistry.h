// What the registration tests read back after a module registered itself: class keys and values
// under HKEY_CLASSES_ROOT, and a filter's entry in a category as the system device enumerator
// lists it (the same path the graph and the toolkit's device lists take).
#pragma once

#include <windows.h>

#include <string>

std::wstring RegistryGuidText(REFGUID guid);
bool RegistryKeyExists(HKEY root, const std::wstring& path);
// The key's string value (the default value for a null name), or "" when there is none.
std::wstring RegistryString(HKEY root, const std::wstring& path, const wchar_t* name);

struct RegisteredFilter
{
    bool found = false;
    std::wstring displayName;
    std::wstring friendlyName;
    // From the entry's filter data, which begins with the record's version, merit and pin count.
    DWORD merit = 0;
    DWORD pins = 0;
};

// Looks for the class among the entries of a category (CLSID_LegacyAmFilterCategory for the
// DirectShow filters category).
RegisteredFilter FindRegisteredFilter(REFCLSID category, REFCLSID clsid);
