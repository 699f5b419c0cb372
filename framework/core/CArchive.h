// Binary archive over a file. Every value is written little-endian with its
// natural width; strings carry a length prefix of 1, 3 or 7 bytes followed by
// the ANSI text. Reading accepts the same forms and a UTF-16 form (marker
// 0xFF 0xFFFE, then a length in UTF-16 units) that this archive never writes.
// Input that ends inside a field throws CArchiveException* (endOfFile).
#pragma once

#include <vector>

#include "CString.h"
#include "CTime.h"
#include "KfwTypes.h"

class CFile;

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2
    };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();

    BOOL IsLoading() const { return (m_mode & load) != 0; }
    BOOL IsStoring() const { return (m_mode & load) == 0; }
    CFile* GetFile() const { return m_file; }

    // Stores: writes the buffered bytes to the file. Loads: nothing.
    void Flush();
    // Flushes a storing archive and detaches it from the file.
    void Close();
    // Detaches without writing what is still buffered.
    void Abort();

    // Raw bytes. Read returns how many bytes were available (no exception at
    // the end of the input); Write throws what the file throws.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    // Loads: how many bytes are left to read, when the file can tell its length and place (a
    // disk file, a memory file); FALSE when it cannot. A reader checks a length prefix against
    // it before it allocates what the prefix asks for.
    BOOL GetRemaining(ULONGLONG& remaining) const;

    CArchive& operator<<(bool value);
    CArchive& operator<<(char value);
    CArchive& operator<<(unsigned char value);
    CArchive& operator<<(short value);
    CArchive& operator<<(unsigned short value);
    CArchive& operator<<(int value);
    CArchive& operator<<(unsigned int value);
#ifdef _WIN32
    CArchive& operator<<(long value);
    CArchive& operator<<(unsigned long value);
#endif
    CArchive& operator<<(long long value);
    CArchive& operator<<(unsigned long long value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(const CTime& value);
    CArchive& operator<<(const CString& value);
    CArchive& operator<<(LPCTSTR value);

    CArchive& operator>>(bool& value);
    CArchive& operator>>(char& value);
    CArchive& operator>>(unsigned char& value);
    CArchive& operator>>(short& value);
    CArchive& operator>>(unsigned short& value);
    CArchive& operator>>(int& value);
    CArchive& operator>>(unsigned int& value);
#ifdef _WIN32
    CArchive& operator>>(long& value);
    CArchive& operator>>(unsigned long& value);
#endif
    CArchive& operator>>(long long& value);
    CArchive& operator>>(unsigned long long& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(CTime& value);
    CArchive& operator>>(CString& value);

private:
    void WriteLE(unsigned long long value, int bytes);
    unsigned long long ReadLE(int bytes);
    void ReadExact(void* buffer, UINT count);
    DWORD ReadStringLength(bool& wide);
    void ReadNarrowText(CString& value, DWORD length);
    void ReadWideText(CString& value, DWORD length);
    void RequireStoring() const;
    void RequireLoading() const;

    CFile* m_file;
    UINT m_mode;
    std::vector<BYTE> m_buffer;
    size_t m_bufferPos = 0; // next byte to read or write
    size_t m_bufferEnd = 0; // bytes filled when loading
};
