// What a user does with the program Keldra.exe in the tests that start it in the run's prefix
// with the modules registered: a first start's tip of the day and association prompt answered, a
// file command's dialog answered, a recording started from the main window; and the temporary
// files the tests name.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "KeldraProcess.h"
#include "ShellTestSupport.h"

// How long a start, a dialog or an end of the program may take.
const DWORD kProgramWaitMs = 60000;
// The main window's commands the tests give.
const int kNewVideoRecording = 32930;
const int kSaveWorklistAs = 32954;
const int kCaptureStart = 32828;
const int kCaptureStop = 32831;

// Each case starts from a first start's profile of its own.
class KeldraProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A first start: no association and the screen capture filter's own stored settings gone (an
    // earlier test program's cursor or region would otherwise be read by the first run).
    void PrepareFirstStart();
    // Starts the program, checks the first tip of the day and turns the tips off as a user does,
    // answers the association prompt of a start whose settings ask for it, and waits until the
    // program takes input.
    void StartAndAnswerAssociation(KeldraProcess& program, int button, bool tick);
    // The main window's command whose file dialog takes the path, as a user types it and presses OK.
    void AnswerFileCommand(KeldraProcess& program, int command, const std::string& path);
    // Starts recording the selected item and waits until the status bar's elapsed time ("Elapse:
    // 2.1 seconds") reaches the seconds; answers the seconds it read.
    double RecordFor(KeldraProcess& program, double seconds);

    ProgramRegistryKey m_registry;
};

// A file of the temporary folder.
std::string TempFile(const char* name);
// Whether the file's bytes hold the text.
bool FileHolds(const std::string& path, const std::string& text);
