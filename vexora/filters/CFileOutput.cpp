#include "CFileOutput.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

const size_t kBufferSize = 1 << 20;
const size_t kZeroBlock = 64 * 1024;
const uint64_t kNoLimit = ~0ull;

HRESULT LastError()
{
    const DWORD err = GetLastError();
    return err != 0 ? HRESULT_FROM_WIN32(err) : E_FAIL;
}

uint64_t RoomLimit()
{
    wchar_t text[32];
    const DWORD length = GetEnvironmentVariableW(L"VEXORA_FILE_ROOM_BYTES", text, 32);
    return length > 0 && length < 32 ? wcstoull(text, NULL, 10) : kNoLimit;
}

} // namespace

CFileOutput::CFileOutput()
    : m_file(INVALID_HANDLE_VALUE), m_position(0), m_bufferStart(0), m_reserve(0), m_diskEnd(0), m_limit(kNoLimit)
{
}

CFileOutput::~CFileOutput()
{
    Close();
}

HRESULT CFileOutput::Open(const std::wstring& path)
{
    Close();
    m_file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (m_file == INVALID_HANDLE_VALUE)
    {
        return LastError();
    }
    m_position = 0;
    m_bufferStart = 0;
    m_reserve = 0;
    // A pre-allocated file may be sparse: only what this object writes counts as taken.
    m_diskEnd = 0;
    m_limit = RoomLimit();
    m_buffer.clear();
    m_buffer.reserve(kBufferSize);
    return S_OK;
}

HRESULT CFileOutput::WriteRaw(uint64_t position, const void* data, size_t size)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    if (!SetFilePointerEx(m_file, to, NULL, FILE_BEGIN))
    {
        return LastError();
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (size > 0)
    {
        const uint64_t allowed = position < m_limit ? m_limit - position : 0;
        if (allowed == 0)
        {
            return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        }
        const size_t capped = static_cast<size_t>(std::min<uint64_t>(size, allowed));
        const DWORD part = capped > 0x40000000 ? 0x40000000 : static_cast<DWORD>(capped);
        DWORD written = 0;
        const BOOL ok = WriteFile(m_file, p, part, &written, NULL);
        // A short write (the disk filled up) still took the bytes it wrote.
        m_diskEnd = std::max(m_diskEnd, position + written);
        if (!ok)
        {
            return LastError();
        }
        if (written == 0)
        {
            return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        }
        p += written;
        size -= written;
        position += written;
    }
    return S_OK;
}

HRESULT CFileOutput::TakeReserve()
{
    static const uint8_t zeros[kZeroBlock] = {};
    const uint64_t target = m_bufferStart + m_buffer.size() + m_reserve;
    while (m_diskEnd < target)
    {
        const size_t part = static_cast<size_t>(std::min<uint64_t>(target - m_diskEnd, kZeroBlock));
        const HRESULT hr = WriteRaw(m_diskEnd, zeros, part);
        if (FAILED(hr))
        {
            return hr;
        }
    }
    return S_OK;
}

HRESULT CFileOutput::Flush()
{
    if (!IsOpen())
    {
        return E_UNEXPECTED;
    }
    if (!m_buffer.empty())
    {
        const HRESULT hr = WriteRaw(m_bufferStart, m_buffer.data(), m_buffer.size());
        if (FAILED(hr))
        {
            return hr;
        }
        m_bufferStart += m_buffer.size();
        m_buffer.clear();
    }
    return TakeReserve();
}

HRESULT CFileOutput::Write(const void* data, size_t size)
{
    if (!IsOpen())
    {
        return E_UNEXPECTED;
    }
    if (m_buffer.size() + size > kBufferSize)
    {
        const HRESULT hr = Flush();
        if (FAILED(hr))
        {
            return hr;
        }
    }
    if (size >= kBufferSize)
    {
        const HRESULT hr = WriteRaw(m_bufferStart, data, size);
        if (FAILED(hr))
        {
            return hr;
        }
        m_bufferStart += size;
        m_position += size;
        return TakeReserve();
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), p, p + size);
    m_position += size;
    return S_OK;
}

HRESULT CFileOutput::WriteAt(uint64_t position, const void* data, size_t size)
{
    if (!IsOpen() || position + size > m_position)
    {
        return E_UNEXPECTED;
    }
    if (position >= m_bufferStart)
    {
        std::memcpy(m_buffer.data() + (position - m_bufferStart), data, size);
        return S_OK;
    }
    const HRESULT hr = Flush();
    if (FAILED(hr))
    {
        return hr;
    }
    return WriteRaw(position, data, size);
}

void CFileOutput::RollBack(uint64_t position)
{
    if (position > m_position)
    {
        return;
    }
    if (position >= m_bufferStart)
    {
        m_buffer.resize(static_cast<size_t>(position - m_bufferStart));
    }
    else
    {
        m_buffer.clear();
        m_bufferStart = position;
    }
    m_position = position;
}

HRESULT CFileOutput::Finish()
{
    if (!IsOpen())
    {
        return E_UNEXPECTED;
    }
    // The file is cut at its end: no room past it is needed any more.
    m_reserve = 0;
    HRESULT hr = Flush();
    if (SUCCEEDED(hr))
    {
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(m_position);
        if (!SetFilePointerEx(m_file, end, NULL, FILE_BEGIN) || !SetEndOfFile(m_file))
        {
            hr = LastError();
        }
    }
    Close();
    return hr;
}

void CFileOutput::Close()
{
    if (m_file != INVALID_HANDLE_VALUE)
    {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    m_buffer.clear();
}
