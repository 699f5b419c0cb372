// The program's dialogs that are open over the main window when the program is asked to end (its
// close, the end of the session). Each is asked to close as its close box asks it, the innermost
// first, so that a dialog with something unsaved asks its own question (Replace Audio's narration)
// where it belongs, and none is torn down under its own modal run by the frame's end.
#pragma once

#include <windows.h>

struct KeldraDialogsEnd
{
    enum Answer
    {
        // Every dialog asked has ended, or ends as soon as its run returns.
        Agreed,
        // One stays by the user's answer: its question was answered Cancel (or a box it opened
        // said what could not be done).
        Refused,
        // One stays because it cannot be closed as its close box does now, and asked nothing: a
        // question without Cancel (Yes or No: the user's answer decides), a merge that runs. The
        // end can come once it has gone.
        CannotCloseNow
    };
    Answer answer;
    // How many dialogs were asked and have ended, or end as soon as their runs return.
    int ended;
    // The dialog that stays; null when they agreed.
    HWND stays;
};

// Asks the dialogs open over `owner` on this thread to close, the innermost first, up to `stopAt`
// (not asked; null for none): what the close box of each does (a dialog's Cancel, a box's Cancel),
// so each asks what it asks then. A dialog that agreed goes once the runs over it have returned.
KeldraDialogsEnd KeldraCloseDialogsForEnd(HWND owner, HWND stopAt);
