// The names of the program's per-user registry store, whose keys are
// HKEY_CURRENT_USER\Software\<company>\<product>\<section> with each model's blob a value of its
// section. Callers take, for one entry id, the section from GetEntrySectionName and the value
// name from GetRegistryEntryName.
#pragma once

#include "CString.h"

enum KeldraRegistryKeyId
{
    CompanyKeyId = 0,
    ProductKeyId = 1
};

enum KeldraRegistrySectionId
{
    SourceSectionId = 0,
    WorklistSectionId = 1,
    SettingsSectionId = 2,
    DrawingSectionId = 3,
    // The main frame keeps its tool-bar state under this section; no entry of the map lives there.
    ToolbarsSectionId = 4,
    ModeSectionId = 5,
    RecentFileListSectionId = 6
};

enum KeldraRegistryEntryId
{
    SourceEntryId = 0,
    WorklistEntryId = 1,
    SettingsEntryId = 2,
    DrawingEntryId = 3,
    // A DWORD: 1 when the program starts with the wizard.
    ModeEntryId = 4,
    // The recent-file list's entries, "File1" onwards.
    RecentFileEntryId = 5
};

// Each throws CVxInvalidArgumentException for an id its table does not hold.
CString GetRegistryKeyName(int id);
CString GetRegistrySectionName(int id);
CString GetRegistryEntryName(int id);
// The name of the section that holds the entry.
CString GetEntrySectionName(int entryId);
