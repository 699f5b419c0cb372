// The few services the codec takes from the system it runs on: the debugger
// trace and the machine-wide settings store. Windows builds use the registry
// below HKEY_LOCAL_MACHINE and the debugger output; other builds keep the
// settings in process memory and drop the trace.
#pragma once

#include <cstddef>
#include <cstdint>

struct ScrRegDword
{
    const char* name;
    uint32_t value;
};

// Writes "Instance = 0x%x, Function = %s\n" for one codec member call.
void ScrTrace(const void* instance, const char* function);

// Whether anyone reads the trace: a debugger is attached to the process or a
// debug-output listener runs (the system's shared debug-output buffer
// exists). Always false where the trace is dropped.
bool ScrTraceListened();

// Formats the trace line into `buffer`; the instance is shown by the low
// 32 bits of its address, as a 32-bit build shows the whole address.
void ScrFormatTrace(char* buffer, size_t size, const void* instance, const char* function);

// The cores this process may run on (its affinity, not the machine's
// count); at least 1.
unsigned ScrUsableCores();

// Reads one DWORD value of the settings key `keyPath`; false when the key or
// the value is missing or the value is not a DWORD.
bool ScrRegReadDword(const char* keyPath, const char* valueName, uint32_t* value);

// Creates or opens the settings key `keyPath` and writes the values; a key
// that cannot be opened is skipped.
void ScrRegWriteDwords(const char* keyPath, const ScrRegDword* values, size_t count);
