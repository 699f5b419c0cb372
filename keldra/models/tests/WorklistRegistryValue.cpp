/*
 * Gives a test a registry area of its own for the one worklist value. The constructor points the
 * application object at the company and product key names and clears the worklist's section; Save
 * and Load then go through the registry store, while Raw bypasses it and reads the section
 * directly. The destructor clears up the keys first and then gives the application object its
 * earlier names back.
 */
#include "WorklistRegistryValue.h"

#include <string>

#include "CWinApp.h"
#include "KeldraRegistryNames.h"
#include "KeldraRegistryStore.h"
#include "TestErrorBoxes.h"

namespace {
const char kCompanyKey[] = "Software\\Kova Technologies, Inc.";
const char kProductKey[] = "Software\\Kova Technologies, Inc.\\Kova Scenecraft";

bool KeyExists(const char* path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
    {
        return false;
    }
    ::RegCloseKey(key);
    return true;
}

std::string SectionPath()
{
    return std::string(kProductKey) + "\\" + GetEntrySectionName(WorklistEntryId).GetString();
}
} // namespace

// Defined here because it holds CString, which the header does not name; the destructor that frees
// it has to be compiled where this type is complete.
struct WorklistRegistryValue::Names
{
    CString registryKey;
    CString profileName;
};

// Both existence flags are taken before the names change or a test can store anything, so they
// describe the registry as it was found.
WorklistRegistryValue::WorklistRegistryValue()
    : m_companyExisted(KeyExists(kCompanyKey)), m_productExisted(KeyExists(kProductKey)), m_oldNames(new Names)
{
    ClearErrorBoxes();
    CWinApp* app = AfxGetApp();
    m_oldNames->registryKey = app->GetRegistryKey();
    m_oldNames->profileName = app->GetProfileName();
    app->SetRegistryKey(GetRegistryKeyName(CompanyKeyId));
    app->SetProfileName(GetRegistryKeyName(ProductKeyId));
    ::RegDeleteTreeA(HKEY_CURRENT_USER, SectionPath().c_str());
}

WorklistRegistryValue::~WorklistRegistryValue()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, SectionPath().c_str());
    // The product key lies below the company key, so deleting a company key that was absent before
    // takes both. If only the product key was absent, only that tree goes.
    if (!m_companyExisted)
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kCompanyKey);
    }
    else if (!m_productExisted)
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProductKey);
    }
    CWinApp* app = AfxGetApp();
    app->SetRegistryKey(m_oldNames->registryKey);
    app->SetProfileName(m_oldNames->profileName);
}

void WorklistRegistryValue::Save(IVxSerializable* worklist) const
{
    SaveToRegistry(GetEntrySectionName(WorklistEntryId), GetRegistryEntryName(WorklistEntryId), worklist);
}

void WorklistRegistryValue::Load(IVxSerializable* worklist) const
{
    LoadFromRegistry(GetEntrySectionName(WorklistEntryId), GetRegistryEntryName(WorklistEntryId), worklist);
}

std::vector<BYTE> WorklistRegistryValue::Raw() const
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    {
        return {};
    }
    const CString entry = GetRegistryEntryName(WorklistEntryId);
    DWORD size = 0;
    std::vector<BYTE> bytes;
    // The first query has no buffer and only reports the size; the second fills the buffer. A
    // failure of either gives an empty result.
    if (::RegQueryValueExA(key, entry, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS)
    {
        bytes.resize(size);
        if (::RegQueryValueExA(key, entry, nullptr, nullptr, bytes.data(), &size) != ERROR_SUCCESS)
        {
            bytes.clear();
        }
    }
    ::RegCloseKey(key);
    return bytes;
}
