/*
 * Writes the status to the named file when it can, and hands it back either way.
 */
#include "ExitRecord.h"

#include <windows.h>

#include <cstdio>

int RecordExit(int status)
{
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("KOVA_EXIT_RECORD", path, MAX_PATH);
    // A length of MAX_PATH or more means the path did not fit.
    if (length == 0 || length >= MAX_PATH)
    {
        return status;
    }
    if (std::FILE* record = std::fopen(path, "wb"))
    {
        std::fprintf(record, "%d\n", status);
        std::fclose(record);
    }
    return status;
}
