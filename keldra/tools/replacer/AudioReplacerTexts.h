// The audio replacer's texts by number, and the seven zoom level texts (ids 0..6).
#pragma once

#include "CVxStringDepository.h"

// These values are the keys of the table in AudioReplacerTexts(), so a number changed here must
// change there as well. The table also holds entries without a name here, such as 8 to 10.
enum AudioReplacerText
{
    ReplacerTitleText = 0,
    NotReadyText = 1,
    StoppedText = 2,
    // Serves both a paused capture and a paused playback.
    PausedText = 3,
    RecordingText = 4,
    PlayingText = 5,
    PositionFormatText = 6,
    VolumeFormatText = 7,
    CannotCreatePlayerText = 11,
    CannotCreateCaptureText = 12,
    CannotCreateConverterText = 13,
    AudioTempFileText = 14,
    MergeTempFileText = 15,
    CannotPlayText = 16,
    NoSubtypeText = 20,
    MissingVideoCodecWithFourccText = 21,
    MissingVideoCodecText = 22,
    MissingAudioCodecText = 23,
    OpenFilterText = 25,
    AviSaveFilterText = 26,
    AsfSaveFilterText = 27,
    BoxCaptionText = 28,
    ExitFullScreenText = 30,
    SaveChangesText = 31
};

// The reference stays valid until the program ends, because the table is a static object.
const CVxStringDepository& AudioReplacerTexts();
const CVxStringDepository& AudioReplacerZoomTexts();
