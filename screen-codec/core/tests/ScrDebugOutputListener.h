// A debug-output listener inside the test program, as a debugger-output
// viewer runs one: it owns the system's shared buffer "DBWIN_BUFFER" and its
// two events, lets one writer at a time copy a line in (DBWIN_BUFFER_READY)
// and takes the line when told (DBWIN_DATA_READY). Keeps the codec trace
// lines this process writes, in order.
#pragma once

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

class CScrDebugOutputListener
{
public:
    // Starts listening; Listening() is false when the buffer or an event
    // could not be made, or another listener already owns them.
    CScrDebugOutputListener();
    ~CScrDebugOutputListener();
    CScrDebugOutputListener(const CScrDebugOutputListener&) = delete;
    CScrDebugOutputListener& operator=(const CScrDebugOutputListener&) = delete;

    bool Listening() const { return m_thread.joinable(); }
    // Stops listening, gives the buffer up and hands over the lines received.
    std::vector<std::string> Stop();

private:
    void Listen();

    HANDLE m_buffer = nullptr;
    HANDLE m_bufferReady = nullptr;
    HANDLE m_dataReady = nullptr;
    HANDLE m_stop = nullptr;
    const void* m_view = nullptr;
    std::vector<std::string> m_lines;
    std::thread m_thread;
};
