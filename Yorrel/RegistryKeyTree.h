// Registry helpers that walk a key's subkeys: the names one level down, and removal of a whole
// tree, since a key with subkeys cannot be deleted in one call.
#pragma once

#include <windows.h>

#include "CString.h"
#include "CStringList.h"

// Deletes root\path with all its subkeys, leaves first. Nothing is reported: whatever cannot be
// deleted stays.
void RegDeleteKeyTree(HKEY root, const CString& path);

// Appends the names of root\path's direct subkeys to `names` in enumeration order; 0 when the
// key cannot be opened for reading, else 1.
int RegEnumSubKeyNames(HKEY root, const CString& path, CStringList& names);
