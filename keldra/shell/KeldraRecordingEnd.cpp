#include "KeldraRecordingEnd.h"

#include "CKeldraNotificationTargetWnd.h"
#include "CKeldraSourceModel.h"

namespace {

// The user-interface thread's alone.
int g_stoppingForEnd = 0;

class StoppingForEnd
{
public:
    StoppingForEnd() { ++g_stoppingForEnd; }
    ~StoppingForEnd() { --g_stoppingForEnd; }
    StoppingForEnd(const StoppingForEnd&) = delete;
    StoppingForEnd& operator=(const StoppingForEnd&) = delete;
};

} // namespace

BOOL KeldraStopRecordingForEnd(CKeldraSourceModel& source)
{
    const int state = source.GetCaptureState();
    if (state != CKeldraSourceModel::Capturing && state != CKeldraSourceModel::Paused)
        return FALSE;
    StoppingForEnd stopping;
    source.StopCapture();
    // The capture control posts the recording's end to the model's notification window; it is
    // taken from the queue and handled now, ahead of whatever else waits there.
    const UINT notify = CKeldraNotificationTargetWnd::CaptureNotifyMessage;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, notify, notify, PM_REMOVE))
        ::DispatchMessageA(&msg);
    return TRUE;
}

BOOL KeldraIsRecordingStoppedForEnd()
{
    return g_stoppingForEnd > 0;
}
