#include "HiddenSoundServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "CaptureTestSupport.h"

namespace {

// The socket is renamed by the host's own mv: the platform does not open a socket as a file.
bool Move(const std::wstring& from, const std::wstring& to)
{
    std::string output;
    return RunHostCommand(L"/bin/mv " + from + L" " + to + L" && echo moved", 10000, output) &&
           output.find("moved") != std::string::npos;
}

} // namespace

HiddenSoundServer::HiddenSoundServer()
{
    wchar_t runtime[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"XDG_RUNTIME_DIR", runtime, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
    {
        return;
    }
    m_socket = std::wstring(runtime) + L"/pulse/native";
    m_hidden = m_socket + L".hidden";
    m_isHidden = Move(m_socket, m_hidden);
}

HiddenSoundServer::~HiddenSoundServer()
{
    if (m_isHidden)
    {
        EXPECT_TRUE(Move(m_hidden, m_socket));
    }
}
