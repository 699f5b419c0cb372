// Exceptions and the system's frames.
//
// No C++ exception may unwind through a frame of the system. The shipped 32-bit build unwinds with
// DWARF tables, and user32's frames (DispatchMessage, DialogBox, SendMessage, hook and DDE
// dispatch) have none, so such a throw ends in std::terminate; even the 64-bit build loses an
// exception thrown while WM_CREATE is handled. Yet handlers throw on purpose: the program's code
// relies on an exception from a message handler reaching whoever started the modal run.
//
// So every function the system calls back (window and dialog procedures, hooks, timer, enumeration
// and DDE callbacks) catches everything and calls StoreCallbackException() in its catch block. The
// exception is kept for the thread, the innermost modal loop of the thread is asked to end, and
// the framework code that called into the system (DoModal, the message loop, CWnd::SendMessage,
// CWnd::CreateEx ...) throws it again with RethrowPendingException(), type and text intact.
#pragma once

#include <exception>

namespace kfw {

// Keeps the exception being handled (call only inside a catch block) and ends the innermost
// modal loop of the calling thread. When an exception is already pending the first one wins.
void StoreCallbackException() noexcept;

bool HasPendingException() noexcept;

// Throws the pending exception of the calling thread, if any, and clears it.
void RethrowPendingException();

// Registers a modal loop as the innermost one of the calling thread for its lifetime. The end
// function (may be null for loops that test HasPendingException themselves) is called when a
// callback stores an exception while this loop is the innermost.
class ModalScope
{
public:
    typedef void (*EndFunction)(void* context);
    ModalScope(EndFunction end, void* context);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    void End();

private:
    EndFunction m_end;
    void* m_context;
    ModalScope* m_outer;
};

} // namespace kfw
