// A file held in memory: either its own buffer, grown in steps of growBytes,
// or a caller's buffer attached to it.
#pragma once

#include "CFile.h"

class CMemFile : public CFile
{
public:
    explicit CMemFile(UINT growBytes = 1024);
    // The buffer is used in place; with growBytes 0 the file holds exactly
    // size bytes and cannot grow (a read-only view of the caller's data).
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Hands the buffer to the caller, who then owns it (free() it when it was
    // the file's own), and leaves the file empty.
    BYTE* Detach();

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override;
    void Flush() override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    ULONGLONG GetPosition() const override;

private:
    void Reserve(size_t capacity);
    void FreeBuffer();

    BYTE* m_buffer = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_position = 0;
    UINT m_growBytes;
    bool m_ownsBuffer = true;
};
