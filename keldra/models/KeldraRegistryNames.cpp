/*
 * Turns the ids of registry keys, sections and entries into the names used in the store. Each
 * table is a function-local static, built on first use, so the lookups do not depend on the order
 * in which files initialise their statics. These names locate saved data: changing one makes
 * values stored under the old name go unread.
 */
#include "KeldraRegistryNames.h"

#include <iterator>

#include "CKeldraEntryToSectionMap.h"
#include "CVxStringDepository.h"

namespace {

const CVxStringDepository& KeyNames()
{
    static const CVxStringDepository names = {
        {CompanyKeyId, "Kova Technologies, Inc."},
        {ProductKeyId, "Kova Scenecraft"},
    };
    return names;
}

const CVxStringDepository& SectionNames()
{
    static const CVxStringDepository names = {
        {SourceSectionId, "Source"},
        {WorklistSectionId, "Worklist"},
        {SettingsSectionId, "Settings"},
        {DrawingSectionId, "Drawing"},
        {ToolbarsSectionId, "Toolbars"},
        {ModeSectionId, "Mode"},
        {RecentFileListSectionId, "Recent File List"},
    };
    return names;
}

const CVxStringDepository& EntryNames()
{
    // Several entries share the value name Data and are told apart by their section alone. The
    // recent-file name is returned with its %d, for the caller to fill in.
    static const CVxStringDepository names = {
        {SourceEntryId, "Data"},  {WorklistEntryId, "Data"}, {SettingsEntryId, "Data"},
        {DrawingEntryId, "Data"}, {ModeEntryId, "Mode"},     {RecentFileEntryId, "File%d"},
    };
    return names;
}

const CKeldraEntryToSectionMap& EntrySections()
{
    static const CKeldraEntrySectionPair pairs[] = {
        {SourceEntryId, SourceSectionId},     {WorklistEntryId, WorklistSectionId},
        {SettingsEntryId, SettingsSectionId}, {DrawingEntryId, DrawingSectionId},
        {ModeEntryId, ModeSectionId},         {RecentFileEntryId, RecentFileListSectionId},
    };
    static const CKeldraEntryToSectionMap map(static_cast<int>(std::size(pairs)), pairs);
    return map;
}

} // namespace

CString GetRegistryKeyName(int id)
{
    return KeyNames().GetString(id);
}

CString GetRegistrySectionName(int id)
{
    return SectionNames().GetString(id);
}

CString GetRegistryEntryName(int id)
{
    return EntryNames().GetString(id);
}

CString GetEntrySectionName(int entryId)
{
    // Goes from entry id to section id to name: SettingsEntryId gives SettingsSectionId, then
    // Settings.
    return GetRegistrySectionName(EntrySections().GetSectionId(entryId));
}
