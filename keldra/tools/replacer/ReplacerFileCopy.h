// Copies a file over another without ever destroying the one it replaces: the copy is written
// beside the target under a temporary name and moved over it only once complete. After a
// failure (a full disk, a missing source) the target is as it was and no temporary file stays.
#pragma once

#include <windows.h>

#include "CString.h"

BOOL ReplaceFileWithCopy(const CString& source, const CString& target);
