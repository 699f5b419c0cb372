// Hands the calling thread's messages to a callback for the holder's lifetime, on that thread:
// those sent to a window procedure, as the procedure is called (Sent), or those a message loop takes
// off the queue, not those it only peeks at (Taken). What a test sees through it is what the
// windows went through, in order, without changing a window procedure. The callback must not
// throw: it runs inside the system's hook.
#pragma once

#include <windows.h>

#include <functional>

class MessageWatch
{
public:
    enum Kind
    {
        Sent,
        Taken,
    };
    using Callback = std::function<void(const MSG&)>;

    MessageWatch(Kind kind, Callback callback);
    ~MessageWatch();
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;

    // False when the thread's hook could not be set: the watch then sees nothing.
    bool Hooked() const { return m_hooked; }

private:
    static LRESULT CALLBACK SentHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK TakenHook(int code, WPARAM wParam, LPARAM lParam);
    static void Dispatch(Kind kind, const MSG& message);

    Kind m_kind;
    Callback m_callback;
    bool m_hooked = false;
};
