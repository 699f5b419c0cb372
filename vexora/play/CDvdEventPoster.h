// Posts the play control's disc events (notification kind 4) to its target window. The message's
// value points at a record of the event's code and parameter, so the record has to live until the
// window has handled the message: the poster keeps every record it posted and frees it once the
// window's procedure has returned from that message, or when the poster is detached or destroyed.
// To see the return it puts a procedure of its own in front of the window's (on first post, taken
// away again on the window's thread once nothing is in flight). A message whose record was freed
// before the window came to it is dropped there, unread, so the window never reads a freed record
// and hears nothing more from a detached or released control.
#pragma once

#include <streams.h>

struct DvdEventRecord
{
    long code;
    LONG_PTR parameter;
};

class CDvdEventPoster
{
public:
    // The notification kind of a disc event.
    static const WPARAM kKind = 4;

    CDvdEventPoster() = default;
    ~CDvdEventPoster();
    CDvdEventPoster(const CDvdEventPoster&) = delete;
    CDvdEventPoster& operator=(const CDvdEventPoster&) = delete;

    // The window and message the events go to; a NULL window detaches. Another target frees
    // the records in flight to the old one (their messages are dropped); the same target again
    // changes nothing. The window must belong to this process (its procedure is hooked).
    void SetTarget(HWND window, UINT message);
    // Posts one event; S_FALSE without a target, the post's failure when the window is gone.
    HRESULT Post(long code, LONG_PTR parameter);
    // The records posted and not yet handled.
    long Pending() const;

private:
    void FreeRecords();

    mutable CCritSec m_cs;
    HWND m_window = NULL;
    UINT m_message = 0;
};
