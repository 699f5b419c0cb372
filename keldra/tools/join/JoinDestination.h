// Whether a join's destination names one of its recordings. Paths are compared as full paths
// with long names and without case, and an existing destination is a recording when the system
// knows the two as one file (the same volume and file number; a volume without a serial number is
// told by the folder it is mounted at), so no spelling (another letter case, a relative path,
// "..", a short 8.3 name, the long-path form "\\?\", another drive mapping the recording's folder,
// another hard link) lets a join write over a recording it is still reading, while two files of one
// number on two file systems stay two.
#pragma once

#include "CString.h"
#include "CStringArray.h"

// The full path with long names of a file (a file that does not exist keeps the names given).
CString JoinCanonicalPath(const CString& path);

bool JoinDestinationIsSource(const CString& destination, const CStringArray& sources);
