/*
 * Moves typed values through one buffer between the caller and a CFile. Insertion operators reduce
 * a value to little-endian bytes in WriteLE and pass them to Write, which hands the buffer to the
 * file when it is full; Flush, Close and usually the destructor send the rest. Extraction
 * operators go through ReadLE, ReadExact and Read, which refills the buffer. Both directions share
 * m_bufferPos, so the mode given at construction decides what it means. The file is borrowed: it
 * is not closed or deleted here, and it must outlive the archive unless Close or Abort detaches it
 * first.
 */
#include "CArchive.h"

#include <algorithm>
#include <cstring>

#include "CArchiveException.h"
#include "CFile.h"

namespace {
// Text is read in bounded steps so that a length prefix that promises more
// than the input holds ends with endOfFile, not with a huge allocation.
const DWORD kTextChunk = 65536;

// The longest text a string can hold.
const DWORD kMaxTextLength = 0x7FFFFFFF;

#ifndef _WIN32
// Works on single units, so a character stored as a surrogate pair becomes two question marks.
char NarrowFromUtf16(unsigned int unit)
{
    return unit < 0x80 ? static_cast<char>(unit) : '?';
}
#endif
} // namespace

// The minimum of 128 also covers a zero or negative size. With an empty buffer the loop in Write
// would copy nothing on each pass and never end.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_mode(mode), m_buffer(static_cast<size_t>(bufferSize < 128 ? 128 : bufferSize))
{
}

CArchive::~CArchive()
{
    // Close and Abort clear m_file, so an archive ended by either writes nothing here.
    if (m_file && IsStoring() && !(m_mode & bNoFlushOnDelete))
    {
        try
        {
            Flush();
        }
        catch (...)
        {
            // A destructor cannot report the failure; Close() is the way to see it.
        }
    }
}

void CArchive::RequireStoring() const
{
    // A detached archive fails in the same way as one opened for the other direction, because
    // Close and Abort leave m_file null.
    if (!m_file || !IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly);
}

void CArchive::RequireLoading() const
{
    if (!m_file || !IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly);
}

void CArchive::Flush()
{
    if (m_file && IsStoring() && m_bufferPos > 0)
    {
        size_t pending = m_bufferPos;
        // The position is reset before the write. If the file throws, these bytes are dropped, and
        // neither Close nor the destructor sends them a second time.
        m_bufferPos = 0;
        m_file->Write(m_buffer.data(), static_cast<UINT>(pending));
    }
}

void CArchive::Close()
{
    // When this throws, the archive stays attached but its buffer is already empty.
    Flush();
    m_file = nullptr;
}

void CArchive::Abort()
{
    m_bufferPos = m_bufferEnd = 0;
    m_file = nullptr;
}

// Fills the buffer in pieces and flushes only when more bytes need room. With 4000 bytes waiting
// in a 4096-byte buffer, a write of 200 copies 96, flushes, then copies 104. A buffer that has
// just become full stays in memory until the next write or flush.
void CArchive::Write(const void* buffer, UINT count)
{
    RequireStoring();
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    while (count > 0)
    {
        if (m_bufferPos == m_buffer.size())
            Flush();
        size_t step = std::min<size_t>(count, m_buffer.size() - m_bufferPos);
        std::memcpy(m_buffer.data() + m_bufferPos, bytes, step);
        m_bufferPos += step;
        bytes += step;
        count -= static_cast<UINT>(step);
    }
}

// Returns less than count only when the file delivers 0 bytes. A file that returns fewer bytes
// than asked is simply read again.
UINT CArchive::Read(void* buffer, UINT count)
{
    RequireLoading();
    BYTE* bytes = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count)
    {
        if (m_bufferPos == m_bufferEnd)
        {
            m_bufferPos = 0;
            m_bufferEnd = m_file->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
            if (m_bufferEnd == 0)
                break;
        }
        size_t step = std::min<size_t>(count - done, m_bufferEnd - m_bufferPos);
        std::memcpy(bytes + done, m_buffer.data() + m_bufferPos, step);
        m_bufferPos += step;
        done += static_cast<UINT>(step);
    }
    return done;
}

BOOL CArchive::GetRemaining(ULONGLONG& remaining) const
{
    // Stands outside the try block so that use in the wrong direction still throws instead of
    // returning FALSE.
    RequireLoading();
    try
    {
        const ULONGLONG length = m_file->GetLength();
        const ULONGLONG position = m_file->GetPosition();
        // The file's position is ahead of the reader by the unread part of the buffer. For a file
        // of 10000 bytes with 4096 buffered and 100 of them consumed, this is 3996 + 5904 = 9900.
        // A position beyond the end counts as 0, since the unsigned difference would wrap.
        remaining = (m_bufferEnd - m_bufferPos) + (length > position ? length - position : 0);
        return TRUE;
    }
    catch (CException* e)
    {
        // A file that cannot tell (a pipe, a device) leaves the check to the reads.
        e->Delete();
        return FALSE;
    }
}

// Turns a short read into an exception. The bytes that did arrive have been consumed by then.
void CArchive::ReadExact(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

// Sends the lowest byte first, whatever the byte order of the machine: 0x1234 in 2 bytes goes out
// as 34 12. The local array limits bytes to 8.
void CArchive::WriteLE(unsigned long long value, int bytes)
{
    BYTE raw[8];
    for (int i = 0; i < bytes; ++i)
        raw[i] = static_cast<BYTE>(value >> (8 * i));
    Write(raw, static_cast<UINT>(bytes));
}

unsigned long long CArchive::ReadLE(int bytes)
{
    BYTE raw[8];
    ReadExact(raw, static_cast<UINT>(bytes));
    unsigned long long value = 0;
    // Starts at the last byte, which is the highest: 34 12 gives 0x12 first, then 0x1234.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | raw[i];
    return value;
}

CArchive& CArchive::operator<<(bool value)
{
    WriteLE(value ? 1 : 0, 1);
    return *this;
}
CArchive& CArchive::operator<<(char value)
{
    WriteLE(static_cast<unsigned char>(value), 1);
    return *this;
}
CArchive& CArchive::operator<<(unsigned char value)
{
    WriteLE(value, 1);
    return *this;
}
// Signed values go out as the two's complement pattern of their own width, so -2 becomes FE FF;
// the matching extraction casts back to the signed type to restore the sign.
CArchive& CArchive::operator<<(short value)
{
    WriteLE(static_cast<unsigned short>(value), 2);
    return *this;
}
CArchive& CArchive::operator<<(unsigned short value)
{
    WriteLE(value, 2);
    return *this;
}
CArchive& CArchive::operator<<(int value)
{
    WriteLE(static_cast<unsigned int>(value), 4);
    return *this;
}
CArchive& CArchive::operator<<(unsigned int value)
{
    WriteLE(value, 4);
    return *this;
}
#ifdef _WIN32
// On Windows long has 32 bits, so it takes the same 4 bytes as int.
CArchive& CArchive::operator<<(long value)
{
    WriteLE(static_cast<unsigned long>(value), 4);
    return *this;
}
CArchive& CArchive::operator<<(unsigned long value)
{
    WriteLE(value, 4);
    return *this;
}
#endif
CArchive& CArchive::operator<<(long long value)
{
    WriteLE(static_cast<unsigned long long>(value), 8);
    return *this;
}
CArchive& CArchive::operator<<(unsigned long long value)
{
    WriteLE(value, 8);
    return *this;
}

CArchive& CArchive::operator<<(float value)
{
    static_assert(sizeof(float) == 4, "IEEE single");
    unsigned int bits;
    // Copies the bit pattern, not the numeric value: 1.0f is 0x3F800000 and is written as 00 00 80
    // 3F.
    std::memcpy(&bits, &value, sizeof(bits));
    WriteLE(bits, 4);
    return *this;
}

CArchive& CArchive::operator<<(double value)
{
    static_assert(sizeof(double) == 8, "IEEE double");
    unsigned long long bits;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteLE(bits, 8);
    return *this;
}

CArchive& CArchive::operator<<(const CTime& value)
{
    // Widened to 64 bits, so the stored time takes 8 bytes.
    return *this << static_cast<long long>(value.GetTime());
}

// The prefix has 1 byte up to length 254, 3 bytes up to 65533 and 7 bytes from 65534 on; a text of
// 300 characters starts with FF 2C 01. Length 0xFFFE must not use the 3-byte form, because
// ReadStringLength takes that value as the UTF-16 marker.
CArchive& CArchive::operator<<(const CString& value)
{
    DWORD length = static_cast<DWORD>(value.GetLength());
    if (length < 255)
    {
        WriteLE(length, 1);
    }
    else if (length < 0xFFFE)
    {
        WriteLE(0xFF, 1);
        WriteLE(length, 2);
    }
    else
    {
        WriteLE(0xFF, 1);
        WriteLE(0xFFFF, 2);
        WriteLE(length, 4);
    }
    Write(static_cast<LPCTSTR>(value), length);
    return *this;
}

CArchive& CArchive::operator<<(LPCTSTR value)
{
    return *this << CString(value);
}

CArchive& CArchive::operator>>(bool& value)
{
    // Any byte other than 0 reads as true.
    value = ReadLE(1) != 0;
    return *this;
}
CArchive& CArchive::operator>>(char& value)
{
    value = static_cast<char>(ReadLE(1));
    return *this;
}
CArchive& CArchive::operator>>(unsigned char& value)
{
    value = static_cast<unsigned char>(ReadLE(1));
    return *this;
}
CArchive& CArchive::operator>>(short& value)
{
    value = static_cast<short>(ReadLE(2));
    return *this;
}
CArchive& CArchive::operator>>(unsigned short& value)
{
    value = static_cast<unsigned short>(ReadLE(2));
    return *this;
}
CArchive& CArchive::operator>>(int& value)
{
    value = static_cast<int>(ReadLE(4));
    return *this;
}
CArchive& CArchive::operator>>(unsigned int& value)
{
    value = static_cast<unsigned int>(ReadLE(4));
    return *this;
}
#ifdef _WIN32
CArchive& CArchive::operator>>(long& value)
{
    value = static_cast<long>(static_cast<int>(ReadLE(4)));
    return *this;
}
CArchive& CArchive::operator>>(unsigned long& value)
{
    value = static_cast<unsigned long>(ReadLE(4));
    return *this;
}
#endif
CArchive& CArchive::operator>>(long long& value)
{
    value = static_cast<long long>(ReadLE(8));
    return *this;
}
CArchive& CArchive::operator>>(unsigned long long& value)
{
    value = ReadLE(8);
    return *this;
}

CArchive& CArchive::operator>>(float& value)
{
    unsigned int bits = static_cast<unsigned int>(ReadLE(4));
    std::memcpy(&value, &bits, sizeof(value));
    return *this;
}

CArchive& CArchive::operator>>(double& value)
{
    unsigned long long bits = ReadLE(8);
    std::memcpy(&value, &bits, sizeof(value));
    return *this;
}

CArchive& CArchive::operator>>(CTime& value)
{
    long long seconds;
    *this >> seconds;
    value = CTime(seconds);
    return *this;
}

// Widens the prefix step by step, mirroring the insertion of CString: FF 2C 01 gives 300. With the
// marker, FF FE FF 05 sets wide, goes round the loop once more and returns 5, which then counts
// UTF-16 units and not bytes.
DWORD CArchive::ReadStringLength(bool& wide)
{
    wide = false;
    for (;;)
    {
        DWORD length = static_cast<DWORD>(ReadLE(1));
        if (length < 0xFF)
            return length;
        length = static_cast<DWORD>(ReadLE(2));
        if (length == 0xFFFE)
        {
            // The UTF-16 marker; the real prefix follows. A second marker is
            // not a form of its own and is refused.
            if (wide)
                AfxThrowArchiveException(CArchiveException::badSchema);
            wide = true;
            continue;
        }
        if (length < 0xFFFF)
            return length;
        // Only 0xFFFF gets this far, and it announces a 4-byte length.
        return static_cast<DWORD>(ReadLE(4));
    }
}

// Grows the text by one chunk at a time, so 100000 characters arrive as 65536 and then 34464. The
// caller's string is assigned last and keeps its old content if the input ends early.
void CArchive::ReadNarrowText(CString& value, DWORD length)
{
    CString text;
    DWORD done = 0;
    while (done < length)
    {
        DWORD step = std::min(length - done, kTextChunk);
        // Fetched again for each chunk, since growing the string can move its storage. The
        // characters already read have to survive the growth.
        char* buffer = text.GetBufferSetLength(static_cast<int>(done + step));
        ReadExact(buffer + done, step);
        done += step;
    }
    value = text;
}

void CArchive::ReadWideText(CString& value, DWORD length)
{
    std::vector<BYTE> units;
    DWORD done = 0;
    while (done < length)
    {
        DWORD step = std::min(length - done, kTextChunk);
        // Widened to size_t before doubling, because twice a large length would overflow a DWORD.
        units.resize(static_cast<size_t>(done + step) * 2);
        ReadExact(units.data() + static_cast<size_t>(done) * 2, step * 2);
        done += step;
    }
    CString text;
#ifdef _WIN32
    std::vector<wchar_t> wide(length);
    // Puts each unit together from its low and high byte, so 41 00 becomes 'A'.
    for (DWORD i = 0; i < length; ++i)
        wide[i] = static_cast<wchar_t>(units[2 * i] | (units[2 * i + 1] << 8));
    if (length > 0)
    {
        // The first call only measures, because one unit can need several bytes in the ANSI code
        // page. With an explicit length no terminator is counted. A result of 0 means failure and
        // leaves the text empty.
        int needed =
            ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        if (needed > 0)
        {
            char* buffer = text.GetBufferSetLength(needed);
            ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(length), buffer, needed, nullptr, nullptr);
        }
    }
#else
    // Without the system's code pages the host keeps ASCII and marks the rest.
    char* buffer = text.GetBufferSetLength(static_cast<int>(length));
    for (DWORD i = 0; i < length; ++i)
        buffer[i] = NarrowFromUtf16(units[2 * i] | (units[2 * i + 1] << 8));
#endif
    value = text;
}

CArchive& CArchive::operator>>(CString& value)
{
    RequireLoading();
    bool wide = false;
    DWORD length = ReadStringLength(wide);
    // Must come before the two readers, which cast lengths to int; a larger value would turn
    // negative there.
    if (length > kMaxTextLength)
        AfxThrowArchiveException(CArchiveException::badSchema);
    if (wide)
        ReadWideText(value, length);
    else
        ReadNarrowText(value, length);
    return *this;
}
