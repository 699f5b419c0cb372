// Where the settings put a file of their own in a folder they found.
#pragma once

#include "CString.h"

// The name joined to the folder, or to the current drive's root ("c:\\") when the folder is
// empty (not found); the name alone when the joined path would not fit a path of 259 characters.
CString GetPathInFolder(const CString& folder, const CString& name);
