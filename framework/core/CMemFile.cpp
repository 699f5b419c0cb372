/*
 * Keeps a file's contents in one memory block, with length, capacity and position tracked
 * separately. Write and SetLength call Reserve before they touch new bytes, and Reserve enlarges
 * the block or throws. Close, Abort, Attach and the destructor discard the contents through
 * FreeBuffer, which frees the block only if m_ownsBuffer is set.
 */
#include "CMemFile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "CFileException.h"
#include "CMemoryException.h"

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes)
{
}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : m_growBytes(growBytes)
{
    Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile()
{
    FreeBuffer();
}

void CMemFile::FreeBuffer()
{
    if (m_ownsBuffer)
        std::free(m_buffer);
    m_buffer = nullptr;
    m_size = m_capacity = m_position = 0;
    // An empty file counts as owning its null buffer, so Reserve can pass it to realloc, which
    // then allocates.
    m_ownsBuffer = true;
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    FreeBuffer();
    m_buffer = buffer;
    m_capacity = buffer ? size : 0;
    // A fixed buffer counts as already filled, a growing one as empty space. With size 100,
    // growBytes 0 gives length 100, and growBytes 16 gives length 0 with capacity 100.
    m_size = growBytes == 0 ? m_capacity : 0;
    m_growBytes = growBytes;
    m_ownsBuffer = false;
}

BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_buffer;
    // The pointer is cleared before FreeBuffer runs, or the block handed to the caller would be
    // freed.
    m_buffer = nullptr;
    m_ownsBuffer = true;
    FreeBuffer();
    return buffer;
}

BOOL CMemFile::Open(LPCTSTR, UINT, CFileException* error)
{
    // A memory file has no name to open.
    if (error)
        error->m_cause = CFileException::genericException;
    return FALSE;
}

void CMemFile::Close()
{
    FreeBuffer();
}

void CMemFile::Abort()
{
    FreeBuffer();
}

void CMemFile::Flush()
{
}

void CMemFile::Reserve(size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    if (m_growBytes == 0)
        AfxThrowMemoryException();
    // Rounds up to whole steps: 1500 bytes with growBytes 1024 gives (1500 + 1023) / 1024 = 2
    // steps, or 2048 bytes.
    size_t steps = (capacity + m_growBytes - 1) / m_growBytes;
    size_t newCapacity = steps * m_growBytes;
    // An attached buffer that may grow is copied into one of our own.
    BYTE* grown = static_cast<BYTE*>(m_ownsBuffer ? std::realloc(m_buffer, newCapacity) : std::malloc(newCapacity));
    // A failed realloc leaves the old block alone and m_buffer hasn't changed yet, so the contents
    // survive the exception.
    if (!grown)
        AfxThrowMemoryException();
    // realloc has already carried over an owned block. An attached one is copied here and not
    // freed, and from then on the caller's buffer no longer receives writes.
    if (!m_ownsBuffer && m_size > 0)
        std::memcpy(grown, m_buffer, m_size);
    m_buffer = grown;
    m_capacity = newCapacity;
    m_ownsBuffer = true;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // This test also keeps the subtraction below from wrapping when the position lies past the
    // end.
    if (m_position >= m_size || count == 0)
        return 0;
    size_t available = m_size - m_position;
    size_t done = count < available ? count : available;
    std::memcpy(buffer, m_buffer + m_position, done);
    m_position += done;
    return static_cast<UINT>(done);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (m_position > std::numeric_limits<size_t>::max() - count)
        AfxThrowMemoryException();
    size_t end = m_position + count;
    Reserve(end);
    // A seek past the end leaves a gap that has to read as zeros: with length 10 and position 15,
    // bytes 10 to 14 are cleared.
    if (m_position > m_size)
        std::memset(m_buffer + m_size, 0, m_position - m_size);
    std::memcpy(m_buffer + m_position, buffer, count);
    m_position = end;
    if (end > m_size)
        m_size = end;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base =
        from == begin ? 0 : (from == current ? static_cast<LONGLONG>(m_position) : static_cast<LONGLONG>(m_size));
    LONGLONG target = base + offset;
    if (target < 0)
        AfxThrowFileException(CFileException::badSeek);
    // The position may pass the end without growing the file; reads there return 0 and the next
    // nonempty write fills the gap.
    m_position = static_cast<size_t>(target);
    return static_cast<ULONGLONG>(target);
}

ULONGLONG CMemFile::GetLength() const
{
    return m_size;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    if (newLength > std::numeric_limits<size_t>::max())
        AfxThrowMemoryException();
    size_t length = static_cast<size_t>(newLength);
    Reserve(length);
    if (length > m_size)
        std::memset(m_buffer + m_size, 0, length - m_size);
    // Shortening keeps the capacity, so later growth within it needs no allocation.
    m_size = length;
    if (m_position > m_size)
        m_position = m_size;
}

ULONGLONG CMemFile::GetPosition() const
{
    return m_position;
}
