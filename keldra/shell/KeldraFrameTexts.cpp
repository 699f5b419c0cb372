#include "KeldraFrameTexts.h"

const CVxStringDepository& KeldraFrameTexts()
{
    static const CVxStringDepository texts{
        {FrameTextUnknownError, "Unknown error occurred."},
        {FrameTextLoadWorklistFailed, "Error occurred while loading the worklist."},
        {FrameTextCaptureFailed, "Capturing operation failed."},
        {FrameTextFileExists, "File \"%s\" already exists."},
        {FrameTextOverwrite, "Overwrite"},
        {FrameTextStopFailed, "Error occurred while trying to stop capturing."},
        {FrameTextPauseFailed, "Error occurred while trying to pause capturing."},
        {FrameTextResumeFailed, "Error occurred while trying to resume capturing."},
        {FrameTextElapsed, "Elapse: %s"},
        {FrameTextFrames, "Frames: %d (%d dropped)"},
        {FrameTextWorklistPane, "Worklist"},
        {FrameTextSaveWorklistFailed, "Failed to save worklist."},
        {FrameTextLoadWorklistFailedShort, "Failed to load worklist"},
        {FrameTextCreateWorklistFailed, "Failed to create worklist."},
        {FrameTextAppName, "Kova Scenecraft"},
        {FrameTextTitleWithItem, "%s (%s) - %s"},
        {FrameTextTitle, "%s (%s)"},
        {FrameTextStandardBar, "Standard"},
        {FrameTextWorklistBar, "Worklist"},
        {FrameTextCaptureBar, "Capture"},
        {FrameTextSourceBar, "Source"},
        {FrameTextReady, " - Ready"},
        {FrameTextCapturing, " - Capturing"},
        {FrameTextPaused, " - Paused"},
        {FrameTextEnable, "&Enable"},
        {FrameTextDisable, "&Disable"},
        {FrameTextNotAvailable, "N/A"},
        {FrameTextCannotPlay,
         "Can't play file.\nFile may be invalid, corrupted, or the required codecs is not installed."},
        {FrameTextLargePreview,
         "You\x92ve selected a large source area to preview; therefore you may experience some slowdown in your "
         "machine performance because this operation consumes a lot of CPU power. To increase performance you may "
         "disable the preview option from the View menu."},
        {FrameTextFullInterleave,
         "The full mode will generate smaller AVI files but it may occasionally create\nproblems when capturing. "
         "One such problem is a lockup during\ncapturing. If you experience problems capturing files using the full "
         "mode, we\nsuggest you retry with the interleave mode set to none.\n\nDo you want to continue capturing?"},
        {FrameTextRoundSourceBounds,
         "The video dimensions needs to be fixed to become a multiple of 4.\nFor more information, see the "
         "\x93"
         "Capture Options\x94 dialog.\n\nContinue?"},
        {FrameTextMayBeCorrupted, "\nThe resulted file might be corrupted and not playable."},
        {FrameTextSelectSourceFailed,
         "Error occurred while trying to select the capturing source.\nThis might be because the source size is "
         "zero."},
        {FrameTextPreviewOffForAudio,
         "We have to turn off the preview in the application to be able to capture audio. The preview will be "
         "restored once the audio is replaced."},
        {FrameTextNeedsMediaPlayer,
         "\nThis format requires Windows Media Player 9.0 (or greater) to be installed, please make sure you have it "
         "in your system."},
    };
    return texts;
}

CString KeldraFrameText(KeldraFrameTextId id)
{
    return KeldraFrameTexts().GetString(id);
}
