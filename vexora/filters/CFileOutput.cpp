#include "CFileOutput.h"

#include <cstring>

namespace {

const size_t kBufferSize = 1 << 20;

HRESULT LastError()
{
    const DWORD err = GetLastError();
    return err != 0 ? HRESULT_FROM_WIN32(err) : E_FAIL;
}

} // namespace

CFileOutput::CFileOutput() : m_file(INVALID_HANDLE_VALUE), m_position(0), m_bufferStart(0)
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
        const DWORD part = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(m_file, p, part, &written, NULL))
        {
            return LastError();
        }
        if (written != part)
        {
            return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        }
        p += part;
        size -= part;
    }
    return S_OK;
}

HRESULT CFileOutput::Flush()
{
    if (m_buffer.empty())
    {
        return S_OK;
    }
    const HRESULT hr = WriteRaw(m_bufferStart, m_buffer.data(), m_buffer.size());
    m_bufferStart += m_buffer.size();
    m_buffer.clear();
    return hr;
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
    }
    else
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_buffer.insert(m_buffer.end(), p, p + size);
    }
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

HRESULT CFileOutput::Finish()
{
    if (!IsOpen())
    {
        return E_UNEXPECTED;
    }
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
