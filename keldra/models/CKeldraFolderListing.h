// The entries of one folder, asked of the file system in a single listing, so that a walk over
// many items of the folder costs one look at the disk rather than one per item (under Wine every
// name that is not there costs a scan of its whole folder). Names are looked up in constant time
// and compare as the file system compares them: letter case aside, trailing dots and spaces
// ignored.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "CString.h"
#include "CTime.h"

class CKeldraFolderListing
{
public:
    // Lists the folder (the current folder when empty); one that is not there, or cannot be
    // listed, lists nothing. The pause, when not empty, is called every thousand entries.
    explicit CKeldraFolderListing(const CString& folder, const std::function<void()>& pause = nullptr);

    // TRUE, with the entry's last write time, when the folder held an entry of that name.
    BOOL Find(const CString& name, CTime& modified) const;

private:
    static std::string Key(const CString& name);

    std::unordered_map<std::string, CTime> m_entries;
};
