/*
 * Extracts the command text from a raw DDE block and the path from an open command.
 */
#include "VxDDECommand.h"

#include <climits>
#include <cstring>

namespace {

const char kOpenPrefix[] = "[open(\"";

} // namespace

CString VxDDEExecuteText(const char* block, size_t blockSize)
{
    if (block == nullptr)
        return CString();
    // The search is bounded by blockSize, so nothing past the block is read.
    const void* zero = std::memchr(block, '\0', blockSize);
    const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - block) : blockSize;
    // A text no string can hold is no command of ours.
    if (length > static_cast<size_t>(INT_MAX))
        return CString();
    return CString(block, static_cast<int>(length));
}

BOOL VxParseDDEOpenCommand(const CString& command, CString& path)
{
    // sizeof counts the ending zero, so the prefix is 8 - 1 = 7 characters.
    const int prefixLength = static_cast<int>(sizeof kOpenPrefix) - 1;
    if (command.Left(prefixLength) != kOpenPrefix)
        return FALSE;
    // In [open("a.b")] the closing quote is at 10, giving Mid(7, 3). Text after that quote is not
    // checked, and path stays untouched on FALSE.
    const int quote = command.Find('"', prefixLength);
    if (quote < 0)
        return FALSE;
    path = command.Mid(prefixLength, quote - prefixLength);
    return TRUE;
}
