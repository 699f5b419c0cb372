// The name Save As writes: the chosen name, with ".avi" appended when its file-name part has no
// dot (a dot in a folder name does not count), cut to 254 characters first when the extension
// would take it past the 260 characters of a path.
#pragma once

#include "CString.h"

CString ReplacerSaveAsName(const CString& chosen);
