// A file written front to back through a buffer, with 64-bit positions, rewrites of earlier
// bytes and truncation at the end. An existing file (a pre-allocated one) is overwritten
// from its start and cut to the length written when it is finished.
//
// A writer that must close its file properly when the disk fills up sets a reserve: room past
// the end of what was written, taken on disk as real bytes after every flush (a file extended
// without writing stays sparse and reserves nothing). After a failed write the writer rolls
// back to a point whose closing data fits within Room() and finishes the file there.
//
// The environment variable VEXORA_FILE_ROOM_BYTES caps how far a file opened afterwards may
// grow: a write past it fails with ERROR_DISK_FULL after writing what fits, as on a full disk,
// so tests can fill the disk at any byte.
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
    // Writes out the buffer, then takes the reserve on disk. After a failure the buffer is
    // kept, so that a roll-back can still write what it holds.
    HRESULT Flush();
    // Writes out the buffer, cuts the file at the end of what was written and closes it.
    HRESULT Finish();
    // Closes without cutting (after a failure); the file stays as far as it was written.
    void Close();

    // The room kept taken past the end of what was written, from the next flush on.
    void SetReserve(uint64_t bytes) { m_reserve = bytes; }
    // The end of the bytes the file holds on disk: a roll-back that ends, with its closing
    // data, within this end needs no more space.
    uint64_t Room() const { return m_diskEnd; }
    // Forgets what was written from `position` (at most Position()) on.
    void RollBack(uint64_t position);

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    uint64_t Position() const { return m_position; }

private:
    HRESULT WriteRaw(uint64_t position, const void* data, size_t size);
    HRESULT TakeReserve();

    HANDLE m_file;
    uint64_t m_position;
    uint64_t m_bufferStart;
    uint64_t m_reserve;
    uint64_t m_diskEnd;
    uint64_t m_limit;
    std::vector<uint8_t> m_buffer;
};
