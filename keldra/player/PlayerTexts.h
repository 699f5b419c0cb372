// The media player dialog's own texts.
#pragma once

#include "CVxStringDepository.h"
#include "MMPlayerBuild.h"

enum PlayerTextId
{
    PlayerTextNotReady = 0,
    PlayerTextStopped = 1,
    PlayerTextPaused = 2,
    PlayerTextPlaying = 3,
    PlayerTextPosition = 4,
    PlayerTextPercent = 5,
    PlayerTextPercentSide = 6,
    PlayerTextPlain = 7,
    PlayerTextLeft = 8,
    PlayerTextRight = 9,
    PlayerTextCenter = 10,
    PlayerTextCannotCreate = 11,
    PlayerTextCannotPlay = 12,
    PlayerTextUnknownError = 13,
    PlayerTextCannotPause = 14,
    PlayerTextCannotStop = 15,
    PlayerTextNullSubtype = 16,
    PlayerTextVideoCodecFourCC = 17,
    PlayerTextVideoCodec = 18,
    PlayerTextAudioCodec = 19,
    PlayerTextCaption = 20,
    PlayerTextOpenFilter = 21,
    PlayerTextBoxCaption = 22,
    PlayerTextUnknown = 23,
    PlayerTextExitFullScreen = 24,
    PlayerTextCannotPlayDisc = 25,
};

// The library's table holds the ids below this one.
const int PlayerTextLibraryCount = PlayerTextExitFullScreen;

// The dialog's texts by PlayerTextId, as the build has them.
const CVxStringDepository& PlayerTexts(MMPlayerBuild build);
// The text of the id in the program's table; the library's ids read the same there.
CString PlayerText(PlayerTextId id);
