/*
 * Serves the dialog's texts from two string tables laid over one static array, the library's being
 * a shorter cut of the program's. The build picks the table, and PlayerText goes straight to the
 * program's.
 */
#include "PlayerTexts.h"

namespace {

// The last id plus one, 25 + 1 = 26, so an id added at the end has to be named here too.
const int kProgramCount = PlayerTextCannotPlayDisc + 1;

// The library's table is the first PlayerTextLibraryCount entries: it has neither the
// full-screen context menu nor discs.
const CVxStringDepositoryEntry* Entries()
{
    // Rows stand in id order because the library's table is cut by count: ids 0 to 23 must fill
    // the first 24 rows. Callers' arguments must match the formats; the position text, for one,
    // takes eight ints.
    static const CVxStringDepositoryEntry texts[kProgramCount] = {
        {PlayerTextNotReady, "Not Ready"},
        {PlayerTextStopped, "Stopped"},
        {PlayerTextPaused, "Paused"},
        {PlayerTextPlaying, "Playing"},
        {PlayerTextPosition, " %02d:%02d:%02d.%03d/%02d:%02d:%02d.%03d "},
        {PlayerTextPercent, "%d%%"},
        {PlayerTextPercentSide, "%02d%% %s"},
        {PlayerTextPlain, "%s"},
        {PlayerTextLeft, "Left"},
        {PlayerTextRight, "Right"},
        {PlayerTextCenter, "Center"},
        {PlayerTextCannotCreate, "Can't instantiate player library."},
        {PlayerTextCannotPlay, "Can't play file."},
        {PlayerTextUnknownError, "Unknown error."},
        {PlayerTextCannotPause, "Can't pause playback."},
        {PlayerTextCannotStop, "Can't stop playback."},
        {PlayerTextNullSubtype, "00000000-0000-0000-0000-000000000000"},
        {PlayerTextVideoCodecFourCC, "Could not play video, required codec is not installed\nFOURCC: %c%c%c%c."},
        {PlayerTextVideoCodec, "Could not play video, required codec is not installed."},
        {PlayerTextAudioCodec, "Could not play audio, required codec is not installed."},
        {PlayerTextCaption, "Playing - %s"},
        {PlayerTextOpenFilter, "All Files (*.*)|*.*||"},
        {PlayerTextBoxCaption, "Kova Multimedia Player"},
        {PlayerTextUnknown, "Unknown"},
        {PlayerTextExitFullScreen, "Exit Full Screen"},
        {PlayerTextCannotPlayDisc, "Can't play VCD or DVD."},
    };
    return texts;
}

} // namespace

const CVxStringDepository& PlayerTexts(MMPlayerBuild build)
{
    // Both tables are built at the first call and live until the program ends, so the returned
    // reference stays valid.
    static const CVxStringDepository program(kProgramCount, Entries());
    static const CVxStringDepository library(PlayerTextLibraryCount, Entries());
    // Every build value other than Library gets the program's table.
    return build == MMPlayerBuild::Library ? library : program;
}

CString PlayerText(PlayerTextId id)
{
    return PlayerTexts(MMPlayerBuild::Program).GetString(id);
}
