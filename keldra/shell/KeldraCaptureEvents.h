// What the main window and the wizard both do when the source model reports on a recording: get
// out of the way as it starts, and show the error that ended it. Each window passes what it does
// its own way.
#pragma once

#include <windows.h>

#include "CKeldraAppSettingsModel.h"
#include "CString.h"

class CWnd;

// When the start's pause comes: only after the window has been hidden, before the beep (the
// wizard), or after the beep whatever the settings say (the main window).
enum KeldraStartSettle
{
    KeldraSettleAfterHiding,
    KeldraSettleAlways
};

// A recording is about to start: the window is hidden and minimised when the settings ask for
// it, the start beeps when they ask for it, and a short pause lets the screen settle so that the
// first frames do not show the window.
void KeldraHideForCaptureStart(CWnd& window, const CKeldraAppSettingsModel& settings, KeldraStartSettle settle);

// The error box of a recording that failed: the system's text of the error, followed on a full
// disk by `diskFullNote` (nothing more when it is empty).
void ShowKeldraCaptureError(HRESULT error, const CString& diskFullNote);
