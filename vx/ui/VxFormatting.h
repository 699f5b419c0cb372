// Display texts of durations, frame rates, byte counts and bit rates, and file-dialog filters.
#pragma once

#include <cstdint>

#include "CString.h"

CString FormatDuration(int milliseconds);
// rate: thousandths of a frame per second
CString FormatFrameRate(int rate);
CString FormatWildcard(const CString& extension);
CString FormatExtraWildcard(const CString& extension);
void EndFileFilter(CString& filter);
void AppendFileFilter(CString& filter, const CString& name, const CString& patterns);
CString FormatThousands(std::uint64_t value);
CString FormatByteSize(std::int64_t bytes);
CString FormatBitRate(int bitsPerSecond);
