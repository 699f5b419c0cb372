// A long piece of work on the user-interface thread (reading a large worklist, looking for its
// pictures) that keeps the program's windows answering: between its slices it answers what other
// threads send to the thread's windows (the system asks that way whether a window hangs) and lets
// them repaint. The user's input and posted commands wait in the queue until the work has ended
// and then run in their order, so no other command starts in the middle of it.
#pragma once

#include <windows.h>

class KeldraLongWork
{
public:
    KeldraLongWork();
    ~KeldraLongWork();
    KeldraLongWork(const KeldraLongWork&) = delete;
    KeldraLongWork& operator=(const KeldraLongWork&) = delete;

    // TRUE while a long work runs on this thread: what would end or replace it (closing the
    // frame) waits for its end.
    static BOOL InProgress();
    // Answers what waits to be answered and repaints; called between the slices of the work.
    static void Answer();
};
