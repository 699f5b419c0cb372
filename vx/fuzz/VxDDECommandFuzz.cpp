// Fuzz entry for the shell's DDE execute command: the input is an execute block as a client sends
// it, with or without a terminating zero. Its text is taken as the DDE window takes it and parsed
// as the program parses the open command. A text longer than the block, or a path that is not
// the bytes between the open command's quotes, is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "VxDDECommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so a read past the block's end is a read past the copy.
    std::vector<char> block(data, data + size);
    const CString text = VxDDEExecuteText(block.data(), block.size());
    const size_t length = static_cast<size_t>(text.GetLength());
    // An empty block has no bytes to compare (its copy's data may be null, which memcmp must not get).
    if (length > size || (length > 0 && std::memcmp(text.GetString(), block.data(), length) != 0) ||
        (length < size && block[length] != '\0'))
        std::abort();
    CString path;
    if (!VxParseDDEOpenCommand(text, path))
        return 0;
    const char prefix[] = "[open(\"";
    const size_t prefixLength = sizeof prefix - 1;
    const size_t pathLength = static_cast<size_t>(path.GetLength());
    if (length < prefixLength + pathLength + 1 || std::memcmp(text.GetString(), prefix, prefixLength) != 0 ||
        std::memcmp(text.GetString() + prefixLength, path.GetString(), pathLength) != 0 ||
        text.GetString()[prefixLength + pathLength] != '"' || std::memchr(path.GetString(), '"', pathLength) != nullptr)
        std::abort();
    return 0;
}
