// Free file, path and rectangle helpers.
#pragma once

#include <memory>

#include "CString.h"
#include "CStringArray.h"

// Each path followed by one NUL, in list order, then two further NULs (an
// empty list is two NULs): the path list form of the shell's file operations.
std::unique_ptr<char[]> BuildDoubleNulList(const CStringArray& paths);
// The index of the last element equal to the text (case-sensitive); -1 when none.
int FindStringInArray(const CString& text, const CStringArray& array);
// TRUE when the last character is a backslash; FALSE for an empty path.
BOOL EndsWithBackslash(const CString& path);

#ifdef _WIN32
#include "CRect.h"

// TRUE when a file search finds the path (wildcards allowed).
BOOL FileExists(const CString& path);
// Removes one final backslash from the path; a drive ("C:") exists when the
// system knows its type, and gets its backslash back; any other path exists
// when its status says it is a directory.
BOOL DirectoryExists(CString& path);
// Scales the rectangle to fit the bounds keeping its aspect ratio when it is
// larger than them, or always when asked, then centres it in the bounds.
// Returns 0 when the size is unchanged, 1 when the width was derived from the
// height, 2 when the height was derived from the width.
int FitRectKeepAspect(CRect& rect, const CRect& bounds, BOOL always);
#endif
