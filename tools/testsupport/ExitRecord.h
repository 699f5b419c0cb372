// What a test program's main returned, kept where the Wine runner finds it.
//
// Wine's server kills a process whose unix side still runs about half a second after its Windows
// side has ended, and a busy machine can make a program's exit that slow: the runner then sees
// only the kill. The record, written as main returns, tells it the status the program ended its
// run with (tools/wine/wine-run).
#pragma once

// Writes `status` into the file the environment setting KOVA_EXIT_RECORD names, when it names one,
// and returns `status`.
int RecordExit(int status);
