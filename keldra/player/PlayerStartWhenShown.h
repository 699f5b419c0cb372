// A dialog that shows a play control's picture starts the video it opens as it is made once the
// dialog shows, as the player does. The platform's renderer draws a picture only as it arrives: one
// drawn while the dialog was still hidden was lost, and the video's first frame stayed black for
// its time.
#pragma once

#include "CWnd.h"

class PlayerStartWhenShown
{
public:
    // TRUE when the start goes at once: the dialog shows now, or the medium has no picture to lose;
    // otherwise the start waits for the dialog's first paint once it shows (Painted).
    BOOL StartNow(CWnd* dialog, BOOL hasPicture);
    // Called at the dialog's WM_PAINT: TRUE once, when the dialog shows with a start waiting.
    BOOL Painted(CWnd* dialog);
    // A start that waits is dropped: its medium is closed or another is opened.
    void Forget() { m_waiting = FALSE; }

private:
    BOOL m_waiting = FALSE;
};
