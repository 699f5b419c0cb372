// Opening a file in the play control of the player or the audio replacer.
#pragma once

#include <windows.h>

#include <functional>

#include "CString.h"
#include "VexoraCapture.h"

// The control's answer to an open when it could render none of the source's streams: it still
// names the codecs it lacked.
const HRESULT kPlayerCannotRender = static_cast<HRESULT>(0x80040218);

// Sends the control's notifications to the dialog as `message`, puts its picture in the video
// window (unless the control shows it in a window of its own) and opens `name` in it. Returns the
// control's answer to the open; a failing step before it throws CVxHRFailedException.
HRESULT OpenPlayerSource(IVexoraPlayControl* control, HWND dialog, UINT message, HWND videoWindow, const CString& name);
// With nothing open the control sends no notifications and has no video window; a failing
// control throws CVxHRFailedException.
void ClosePlayerSource(IVexoraPlayControl* control);

// What became of a dialog's file name when the control was given it.
enum class PlayerSourceChange
{
    Closed, // the name was empty: nothing is open
    Opened,
    Refused, // the control could not open the name
};
// Stops and resets the control, then closes its source for an empty name or opens the name through
// `open` (the dialog's own opening, which also tells what the control could not render; TRUE when
// the file opened). A failing control throws CVxHRFailedException.
PlayerSourceChange ChangePlayerSource(IVexoraPlayControl* control, const CString& name,
                                      const std::function<BOOL()>& open);
// Once the dialog shows that nothing is open: a refused name is forgotten and reported as
// CVxInvalidArgumentException, which ends a dialog's first open as a file it could not open.
void ForgetRefusedSource(CString& name);
