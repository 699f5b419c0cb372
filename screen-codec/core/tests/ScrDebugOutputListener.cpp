#include "ScrDebugOutputListener.h"

#include <cstring>

namespace {
// The shared buffer: the writer's process id, then the line and its zero.
constexpr DWORD kBufferBytes = 4096;
constexpr char kCodecLine[] = "Instance = ";

HANDLE CreateNew(HANDLE handle)
{
    if (handle && GetLastError() == ERROR_ALREADY_EXISTS)
    {
        CloseHandle(handle);
        return nullptr;
    }
    return handle;
}
} // namespace

CScrDebugOutputListener::CScrDebugOutputListener()
{
    m_buffer =
        CreateNew(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferBytes, "DBWIN_BUFFER"));
    m_bufferReady = CreateNew(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY"));
    m_dataReady = CreateNew(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY"));
    m_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!m_buffer || !m_bufferReady || !m_dataReady || !m_stop)
        return;
    m_view = MapViewOfFile(m_buffer, FILE_MAP_READ, 0, 0, kBufferBytes);
    if (!m_view)
        return;
    m_thread = std::thread(&CScrDebugOutputListener::Listen, this);
}

CScrDebugOutputListener::~CScrDebugOutputListener()
{
    Stop();
}

std::vector<std::string> CScrDebugOutputListener::Stop()
{
    if (m_thread.joinable())
    {
        SetEvent(m_stop);
        m_thread.join();
    }
    // Gone at once: a writer that still finds the buffer waits for the listener.
    if (m_view)
        UnmapViewOfFile(m_view);
    m_view = nullptr;
    for (HANDLE* handle : {&m_stop, &m_dataReady, &m_bufferReady, &m_buffer})
    {
        if (*handle)
            CloseHandle(*handle);
        *handle = nullptr;
    }
    return m_lines;
}

void CScrDebugOutputListener::Listen()
{
    const auto* bytes = static_cast<const char*>(m_view);
    const HANDLE waits[] = {m_dataReady, m_stop};
    SetEvent(m_bufferReady);
    // A line already written wins over the stop: the wait answers the first
    // signalled handle.
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0)
    {
        DWORD writer = 0;
        std::memcpy(&writer, bytes, sizeof(writer));
        // The test framework writes its own messages there too.
        if (writer == GetCurrentProcessId() &&
            std::strncmp(bytes + sizeof(writer), kCodecLine, sizeof(kCodecLine) - 1) == 0)
            m_lines.emplace_back(bytes + sizeof(writer),
                                 strnlen(bytes + sizeof(writer), kBufferBytes - sizeof(writer)));
        SetEvent(m_bufferReady);
    }
}
