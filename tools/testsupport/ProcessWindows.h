// What a test sees and reads of another process's windows: their description for a failure
// message, and memory of the process for a message whose parameter points at it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// A block of memory committed in another process, freed when it goes; a control's message that
// reads or writes through a pointer is sent that block's address.
class RemoteBlock
{
public:
    RemoteBlock(HANDLE process, SIZE_T size)
        : m_process(process),
          m_address(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
    {
    }
    ~RemoteBlock()
    {
        if (m_address)
            ::VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    bool Valid() const { return m_address != nullptr; }
    LPARAM Address(SIZE_T offset = 0) const { return reinterpret_cast<LPARAM>(static_cast<char*>(m_address) + offset); }
    bool Write(const void* data, SIZE_T size, SIZE_T offset = 0) const
    {
        SIZE_T written = 0;
        return ::WriteProcessMemory(m_process, static_cast<char*>(m_address) + offset, data, size, &written) &&
               written == size;
    }
    bool Read(void* data, SIZE_T size, SIZE_T offset = 0) const
    {
        SIZE_T read = 0;
        return ::ReadProcessMemory(m_process, static_cast<char*>(m_address) + offset, data, size, &read) &&
               read == size;
    }

private:
    HANDLE m_process;
    void* m_address;
};

// One line per top-level window of the process: class, title, and whether it is visible and
// enabled.
std::string DescribeProcessWindows(DWORD processId);

// The first visible top-level window of the process with the class (a dialog is "#32770") that
// `accepts` takes too (any, without one), or null.
HWND FindProcessWindow(DWORD processId, const char* className, const std::function<bool(HWND)>& accepts = nullptr);
