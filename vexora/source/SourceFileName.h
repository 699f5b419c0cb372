// What a toolkit file source answers IFileSourceFilter::GetCurFile with: a task-memory copy of
// the loaded path and, when asked, a stream type of the file's container subtype.
#pragma once

#include <streams.h>

#include <string>

// E_FAIL before a file is loaded (`path` empty).
HRESULT CopySourceFileName(const std::wstring& path, const GUID& subtype, LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt);
