// A file written front to back through a buffer, with 64-bit positions, rewrites of earlier
// bytes and truncation at the end. An existing file (a pre-allocated one) is overwritten
// from its start and cut to the length written when it is finished.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class CFileOutput
{
public:
    CFileOutput();
    ~CFileOutput();
    CFileOutput(const CFileOutput&) = delete;
    CFileOutput& operator=(const CFileOutput&) = delete;

    HRESULT Open(const std::wstring& path);
    // Appends at the end of what was written.
    HRESULT Write(const void* data, size_t size);
    // Replaces bytes already written at `position`; the end stays where it is.
    HRESULT WriteAt(uint64_t position, const void* data, size_t size);
    // Writes out the buffer, cuts the file at the end of what was written and closes it.
    HRESULT Finish();
    // Closes without cutting (after a failure); the file stays as far as it was written.
    void Close();

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    uint64_t Position() const { return m_position; }

private:
    HRESULT Flush();
    HRESULT WriteRaw(uint64_t position, const void* data, size_t size);

    HANDLE m_file;
    uint64_t m_position;
    uint64_t m_bufferStart;
    std::vector<uint8_t> m_buffer;
};
