#include "CAviFileSource.h"

#include <limits>

CAviFileSource::CAviFileSource() : m_file(INVALID_HANDLE_VALUE), m_size(0)
{
}

CAviFileSource::~CAviFileSource()
{
    Close();
}

HRESULT CAviFileSource::Open(const std::wstring& path)
{
    Close();
    m_file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (m_file == INVALID_HANDLE_VALUE)
    {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_file, &size))
    {
        const HRESULT hr = HRESULT_FROM_WIN32(GetLastError());
        Close();
        return hr;
    }
    m_size = static_cast<uint64_t>(size.QuadPart);
    return S_OK;
}

void CAviFileSource::Close()
{
    if (m_file != INVALID_HANDLE_VALUE)
    {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    m_size = 0;
}

bool CAviFileSource::Read(uint64_t position, void* buffer, size_t size)
{
    if (m_file == INVALID_HANDLE_VALUE || position > m_size || size > m_size - position ||
        size > std::numeric_limits<DWORD>::max())
    {
        return false;
    }
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD read = 0;
    return ReadFile(m_file, buffer, static_cast<DWORD>(size), &read, &at) && read == size;
}
