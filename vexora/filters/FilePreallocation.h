// Reserves disk space for a capture file ahead of a recording: the file is set to the size
// asked for and its bytes written, so that writing it later does not have to grow it. The
// writers overwrite such a file from its start and cut it to the length they wrote.
#pragma once

#include <windows.h>

// Creates (or replaces) `path` as a file of `megabytes` MB (1 MB = 1,048,576 bytes).
HRESULT PreallocateFile(LPCWSTR path, DWORD megabytes);
