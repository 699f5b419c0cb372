// The wizard's user-visible texts: the sheet's interface texts, its error texts and the capture
// states' names, by small ids. Interface texts 16 and 17 carry the typographic quotation marks and
// apostrophe of Windows-1252; text 14 is not used.
#pragma once

#include "CString.h"
#include "CVxStringDepository.h"

enum KeldraWizardTextId
{
    WizardTextFileExists = 0,
    WizardTextOverwrite = 1,
    WizardTextStartCapturing = 2,
    WizardTextStopCapturing = 3,
    WizardTextExit = 4,
    WizardTextSwitchToFullMode = 5,
    WizardTextAlwaysStartWizard = 6,
    WizardTextCaptureOptions = 7,
    WizardTextTools = 8,
    WizardTextReady = 9,
    WizardTextCapturing = 10,
    WizardTextPaused = 11,
    WizardTextAppName = 12,
    WizardTextFrames = 13,
    WizardTextFullInterleave = 15,
    WizardTextRoundSourceBounds = 16,
    WizardTextSelectWindowFirst = 17,
    WizardTextDefaultTarget = 18,
    WizardTextNeedsMediaPlayer = 19,
};

enum KeldraWizardErrorId
{
    WizardErrorCaptureFailed = 0,
    WizardErrorInvalidTarget = 1,
    WizardErrorStopFailed = 2,
    WizardErrorPauseFailed = 3,
    WizardErrorResumeFailed = 4,
    WizardErrorUnknown = 5,
    WizardErrorCannotPlay = 6,
    WizardErrorNoSourceWindow = 7,
    WizardErrorNoDesktopArea = 8,
    WizardErrorSelectSourceFailed = 9,
};

CString KeldraWizardText(KeldraWizardTextId id);
CString KeldraWizardError(KeldraWizardErrorId id);
// "Not Ready", "Stopped", "Previewing", "Preparing...", "Capturing", "Paused" for states 0 to 5.
CString KeldraWizardStateName(int state);
