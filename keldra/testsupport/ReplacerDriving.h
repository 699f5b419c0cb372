// Test-only: the audio replacer dialog driven from the dialog driver's thread, as a user would
// drive it (commands posted as the menu sends them, file dialogs typed into, boxes answered),
// and the fixture its dialog tests share: a copy of one recording of known streams per test
// program, a temporary folder of the case's own, and the dialog run narrated from a tone.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "AttendedBoxes.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "KnownRecording.h"
#include "NarrowText.h"
#include "TempFolder.h"
#include "TempPath.h"

// What a step of a case waits for at most; a merge gets longer, and so does opening a video (the
// graph is built first: in the emulated 32-bit build on a loaded machine past the step's wait).
const DWORD kReplacerWaitMs = 20000;
const DWORD kMergeWaitMs = 60000;
const DWORD kOpenWaitMs = 120000;
// A narration runs until the recorded-time pane passes this many seconds.
const double kNarrationSeconds = 1.5;
// The frames of a recording that plays longer than two steps' waits.
const int kReplacerClipFrames = static_cast<int>(2 * kReplacerWaitMs / 1000 / kKnownFrameSeconds);

// Seconds of the last "hh:mm:ss.mmm" in a pane's text; -1 when there is none.
double LastSeconds(const std::string& text);
bool FileExists(const std::string& path);
// The recorded time while a narration runs or is paused (the time pane then shows it alone, 22
// blanks first); -1 while the pane still shows the position and duration of the video, which it
// does until the capture control's first progress notice.
double RecordedSeconds(HWND replacer);

// A visible dialog of the replacer's thread with the caption; null when none came in time.
HWND WaitForDialog(HWND replacer, const std::string& caption);
void Command(HWND replacer, UINT id);
// The file dialog of that caption answered with the name typed in; false when it did not come.
bool AnswerFileDialog(HWND replacer, const std::string& caption, const std::string& path);
// The replacer's caption while the file is open.
std::string OpenedCaption(const std::string& path);
// Whether the caption comes to name the file, the last thing an open does (after it started the
// video and showed its state), within an open's wait; when not, a failure says what the caption
// and the state read.
bool WaitOpened(HWND replacer, const std::string& path);
// File > Open of the file, waiting until the open has finished (the caption names the file).
bool OpenThroughDialog(HWND replacer, const std::string& path);
// File > Open of the file, waiting until the open has finished and the video plays (a failure
// says what it saw when not): for a video that plays longer than the case acts on it, as the
// fixture's recording does.
bool OpenAndPlay(HWND replacer, const std::string& path);
// Record over the open video until the recorded time passes the bound, then Stop: true when the
// merged file has opened and plays.
bool NarrateAndMerge(HWND replacer);
// The replacer's own box (caption "Replace Audio" alone) answered with the button.
bool AnswerBox(HWND replacer, int button);
// The text of the next box of that caption, answered with OK; "" when none came.
std::string BoxText(HWND replacer, const std::string& caption);
// Whether the tool bar's button of the command is enabled.
bool ToolBarEnabled(HWND replacer, UINT command);

class ReplacerDialogFixture : public testing::Test
{
protected:
    // A recording of known streams with sound, written once, that plays longer than two steps'
    // waits: a case that saw it play acts on it (or on a merge of it, as long) while it still
    // plays, or one of its waits has failed first, however slow the machine is.
    static const std::wstring& Clip();

    void SetUp() override;

    // Replace Audio with its temporaries in `tempFolder`, narrated from a tone of `hz` played into
    // the narration device chosen for it, while `steps` drive it from the driver's thread until
    // Exit ends it (the dialog's Cancel); `saved`, when given, says whether it then had nothing left
    // unsaved. False (with the test's failures) when no tone plays or the device cannot be chosen:
    // the dialog has not run.
    bool RunNarrated(double hz, const std::string& tempFolder, const DialogDriver::Script& steps,
                     bool* saved = nullptr);

    ComApartment m_com{COINIT_APARTMENTTHREADED};
    TempPath m_video{L"replacer-dialog-video.avi"};
    TempFolder m_folder{"replacer-dialog-temp"};
    std::string m_audioTemp;
    std::string m_mergeTemp;
};
