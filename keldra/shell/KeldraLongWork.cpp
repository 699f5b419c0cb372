#include "KeldraLongWork.h"

namespace {

// The user-interface thread's alone.
int g_depth = 0;

// A window that paints without validating itself would ask again at once: enough for every
// window of the thread, never a loop.
const int kMostPaintsPerAnswer = 64;

} // namespace

KeldraLongWork::KeldraLongWork()
{
    ++g_depth;
}

KeldraLongWork::~KeldraLongWork()
{
    --g_depth;
}

BOOL KeldraLongWork::InProgress()
{
    return g_depth > 0;
}

void KeldraLongWork::Answer()
{
    MSG msg;
    // Looking at the queue delivers the messages other threads sent; nothing is taken from it.
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    for (int i = 0; i < kMostPaintsPerAnswer && ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
        ::DispatchMessageA(&msg);
}
