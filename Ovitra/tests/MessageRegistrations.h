// Test-only: the window messages a loaded module registers. While the object lives, the module's
// import of RegisterWindowMessageA leads through a recorder that notes the name and registers it
// as the system would; the module's code is the real one. One object at a time.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class MessageRegistrations
{
public:
    explicit MessageRegistrations(HMODULE module);
    ~MessageRegistrations();
    MessageRegistrations(const MessageRegistrations&) = delete;
    MessageRegistrations& operator=(const MessageRegistrations&) = delete;

    // False when the module imports no RegisterWindowMessageA to watch.
    bool Watching() const { return m_slot != nullptr; }
    // The names registered since the object was made, in their order, those starting with the
    // prefix.
    std::vector<std::string> Names(const std::string& prefix) const;

private:
    void Replace(void* function);

    void** m_slot = nullptr;
    void* m_original = nullptr;
};
