/*
 * Builds the trace line without system calls, so a platform's ScrTrace need only supply a buffer.
 */
#include "ScrPlatform.h"

#include <cstdio>

void ScrFormatTrace(char* buffer, size_t size, const void* instance, const char* function)
{
    // Going through uintptr_t makes the narrowing explicit on 64-bit builds: instance 0x1234567890
    // is shown as 0x34567890.
    const unsigned int address = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(instance) & 0xFFFFFFFFu);
    std::snprintf(buffer, size, "Instance = 0x%x, Function = %s\n", address, function);
}
