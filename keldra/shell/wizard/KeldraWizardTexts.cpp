#include "KeldraWizardTexts.h"

namespace {

const CVxStringDepository& InterfaceTexts()
{
    static const CVxStringDepository texts{
        {WizardTextFileExists, "File \"%s\" already exists."},
        {WizardTextOverwrite, "Overwrite"},
        {WizardTextStartCapturing, "&Start Capturing"},
        {WizardTextStopCapturing, "&Stop Capturing"},
        {WizardTextExit, "E&xit"},
        {WizardTextSwitchToFullMode, "S&witch to Full Mode"},
        {WizardTextAlwaysStartWizard, "Always start the application using the Wi&zard interface"},
        {WizardTextCaptureOptions, "Capture &Options..."},
        {WizardTextTools, "&Tools"},
        {WizardTextReady, " - Ready"},
        {WizardTextCapturing, " - Capturing"},
        {WizardTextPaused, " - Paused"},
        {WizardTextAppName, "Kova Scenecraft"},
        {WizardTextFrames, "%d frames"},
        {WizardTextFullInterleave,
         "The full mode will generate smaller AVI files but it may occasionally create\nproblems when capturing. "
         "One such problem is a lockup during\ncapturing. If you experience problems capturing files using the "
         "full mode, we\nsuggest you retry with the interleave mode set to none.\n\nDo you want to continue "
         "capturing?"},
        {WizardTextRoundSourceBounds, "The video dimensions needs to be fixed to become a multiple of 4.\nFor more "
                                      "information, see the \x93"
                                      "Capture Options\x94 dialog.\n\nContinue?"},
        {WizardTextSelectWindowFirst,
         "You\x92ve selected to capture from a source window but you either didn't specify any source window or the "
         "selected source window has become invalid.\nDo you want to select source window before switching to "
         "full mode?"},
        {WizardTextDefaultTarget, "Capture.avi"},
        {WizardTextNeedsMediaPlayer,
         "\nThis format requires Windows Media Player 9.0 (or greater) to be installed, please make sure you have it "
         "in your system."},
    };
    return texts;
}

const CVxStringDepository& ErrorTexts()
{
    static const CVxStringDepository texts{
        {WizardErrorCaptureFailed, "Capturing operation failed."},
        {WizardErrorInvalidTarget,
         "Invalid target file name specified.\ntarget file name can't be blank, and can't contain any of the "
         "following characters:\n\\:?<>*|"},
        {WizardErrorStopFailed, "Error occurred while trying to stop capturing."},
        {WizardErrorPauseFailed, "Error occurred while trying to pause capturing."},
        {WizardErrorResumeFailed, "Error occurred while trying to resume capturing."},
        {WizardErrorUnknown, "Unknown error occurred."},
        {WizardErrorCannotPlay,
         "Can't play file.\nFile may be invalid, corrupted, or the required codecs is not installed."},
        {WizardErrorNoSourceWindow,
         "You need to select source window before you can start capturing.\nEither you didn't specify any source "
         "window or the selected source window has become invalid."},
        {WizardErrorNoDesktopArea, "You need to select the desktop area before you can start capturing."},
        {WizardErrorSelectSourceFailed, "Error occurred while trying to select the capturing source.\nThis might be "
                                        "because the source size is zero."},
    };
    return texts;
}

} // namespace

CString KeldraWizardText(KeldraWizardTextId id)
{
    return InterfaceTexts().GetString(id);
}

CString KeldraWizardError(KeldraWizardErrorId id)
{
    return ErrorTexts().GetString(id);
}

CString KeldraWizardStateName(int state)
{
    static const char* const kNames[] = {"Not Ready", "Stopped", "Previewing", "Preparing...", "Capturing", "Paused"};
    if (state < 0 || state >= static_cast<int>(sizeof kNames / sizeof kNames[0]))
        return CString();
    return kNames[state];
}
