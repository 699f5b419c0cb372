// The main frame's user-visible texts, by small ids (ids 11, 12 and 20 are not used). Texts 31
// and 33 carry the typographic apostrophe and quotation marks of Windows-1252.
#pragma once

#include "CString.h"
#include "CVxStringDepository.h"

enum KeldraFrameTextId
{
    FrameTextUnknownError = 0,
    FrameTextLoadWorklistFailed = 1,
    FrameTextCaptureFailed = 2,
    FrameTextFileExists = 3,
    FrameTextOverwrite = 4,
    FrameTextStopFailed = 5,
    FrameTextPauseFailed = 6,
    FrameTextResumeFailed = 7,
    FrameTextElapsed = 8,
    FrameTextFrames = 9,
    FrameTextWorklistPane = 10,
    FrameTextSaveWorklistFailed = 13,
    FrameTextLoadWorklistFailedShort = 14,
    FrameTextCreateWorklistFailed = 15,
    FrameTextAppName = 16,
    FrameTextTitleWithItem = 17,
    FrameTextTitle = 18,
    FrameTextStandardBar = 19,
    FrameTextWorklistBar = 21,
    FrameTextCaptureBar = 22,
    FrameTextSourceBar = 23,
    FrameTextReady = 24,
    FrameTextCapturing = 25,
    FrameTextPaused = 26,
    FrameTextEnable = 27,
    FrameTextDisable = 28,
    FrameTextNotAvailable = 29,
    FrameTextCannotPlay = 30,
    FrameTextLargePreview = 31,
    FrameTextFullInterleave = 32,
    FrameTextRoundSourceBounds = 33,
    FrameTextMayBeCorrupted = 34,
    FrameTextSelectSourceFailed = 35,
    FrameTextPreviewOffForAudio = 36,
    FrameTextNeedsMediaPlayer = 37,
};

const CVxStringDepository& KeldraFrameTexts();
CString KeldraFrameText(KeldraFrameTextId id);
