// Test-only: recordings and narrations of known streams for the tools' tests, written by the
// toolkit's own AVI mux (its ASF mux for a name ending ".asf") and WAV writer as a recording and a
// narration are, without the screen or the sound server: pictures coded with the screen codec,
// each unlike the one before and unlike any of another seed, and 8-bit mono PCM sound that ends
// with the last picture (or 16-bit sound coded as IMA ADPCM by the toolkit's ACM compressor, as a
// recording made with that compressor has it); a narration of a tone. What such a file holds never
// depends on how fast the machine was when it was made. The header names no DirectShow or
// framework type, so that a test of a dialog can use it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct KnownRecording
{
    SIZE size = {160, 120};
    // Pictures, one every kKnownFrameSeconds.
    int frames = 20;
    // Recordings of different seeds share no picture.
    int seed = 0;
    bool withSound = true;
    // The sound as IMA ADPCM, coded from 16-bit mono PCM at 8000 Hz in whole blocks (the last one
    // padded), in place of the 8-bit PCM.
    bool imaAdpcmSound = false;
    // Pictures the recording dropped, by number: none is sent, and the file keeps an empty chunk
    // in its place, as a recording keeps a frame its source dropped (the last ones too: the
    // recording lasts all its frames, as a recording stopped after them does).
    std::vector<int> dropped;
};

const double kKnownFrameSeconds = 0.1;

// Writes the recording into the file (the toolkit's modules registered first); false, with the
// test's failures, when it cannot.
bool WriteKnownRecording(const std::wstring& path, const KnownRecording& recording);

// The colour, as 0xRRGGBB, of picture n's pixel counted from its top-left corner.
DWORD KnownPictureColour(const KnownRecording& recording, int n, LONG x, LONG y);

// Writes `seconds` of a tone of `hz`, at the loudness a spoken narration reaches, into the WAV
// file as 16-bit mono PCM at 22050 Hz; false, with the test's failures, when it cannot.
bool WriteKnownNarration(const std::wstring& path, double seconds, double hz);
