// Test-only: the session's sound server out of reach of this test program, as on a machine
// without sound hardware or server. The platform looks for its sound devices once per process,
// so the holder is made before anything in the program asks for a sound device, and such a test
// is a program of its own. The session's other test programs never run beside it (they share the
// session's lock), so none of them misses the server.
#pragma once

#include <string>

class HiddenSoundServer
{
public:
    // Renames the server's socket; Hidden() tells whether that worked.
    HiddenSoundServer();
    // Puts the socket back.
    ~HiddenSoundServer();
    HiddenSoundServer(const HiddenSoundServer&) = delete;
    HiddenSoundServer& operator=(const HiddenSoundServer&) = delete;

    bool Hidden() const { return m_isHidden; }

private:
    std::wstring m_socket;
    std::wstring m_hidden;
    bool m_isHidden = false;
};
