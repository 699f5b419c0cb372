// Test-only: the files a replacer test works on, made by the toolkit's real capture control, and
// what a test reads back from a merged file. The header names no DirectShow or framework type, so
// that a test of a dialog can use it: the framework's window class and the DirectShow headers do
// not meet in one source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RecordedClip.h"

// Registers the toolkit's modules, then records about `seconds` of an animation with KSCR video,
// with IMA ADPCM sound from the null sink unless `withSound` is false, into the file; false (with
// the test's failures) when it cannot.
bool RecordVideoClip(const std::wstring& path, double seconds, bool withSound = true);
// Records a PCM narration into the WAV file while a tone of `hz` plays into the null sink, until
// the capture control's recorded time reaches `seconds`.
bool RecordToneNarration(const std::wstring& path, double seconds, double hz);

struct IVexoraCapture;
// The null sink's monitor becomes the capture control's sound device and the narration is
// recorded as plain PCM; false (with the test's failures) when it cannot.
bool SelectNarrationDevice(IVexoraCapture* control);

// A tone of `hz` played into the null sink while the object lives, for a narration recorded by
// the code under test.
class PlayingTone
{
public:
    explicit PlayingTone(double hz);
    ~PlayingTone();
    PlayingTone(const PlayingTone&) = delete;
    PlayingTone& operator=(const PlayingTone&) = delete;
    bool Playing() const;

private:
    struct Player;
    std::unique_ptr<Player> m_player;
};

// One stream of an AVI file: its kind ('vids' or 'auds'), its format block and the data of its
// chunks in order.
struct ClipStream
{
    uint32_t type = 0;
    std::vector<uint8_t> format;
    std::vector<std::vector<uint8_t>> chunks;
};
// The streams of an AVI file, empty (with the test's failures) when it does not parse.
std::vector<ClipStream> ReadClipStreams(const std::wstring& path);
// The sound of a WAV file: its format block and its data.
struct ClipSound
{
    std::vector<uint8_t> format;
    std::vector<uint8_t> data;
};
ClipSound ReadWavSound(const std::wstring& path);
// The frequency of 16-bit PCM sound (its first channel), the median over the stretches of a tenth
// of a second or more that hold the test tone without a gap; 0 when none does.
double ToneFrequency(const std::vector<uint8_t>& format, const std::vector<uint8_t>& data);
// A copy of an AVI file cut in the middle of the data of its middle video chunk; the number of
// video chunks complete before the cut, or -1 (with the test's failures) when it cannot. A reader
// delivers them all only when the last holds a picture: an empty chunk (a frame the recording
// dropped) is no sample, so one at the end of the complete part leaves nothing after it to time.
int CopyCutInAVideoChunk(const std::wstring& from, const std::wstring& to);
// The bytes of a whole file.
std::vector<uint8_t> FileBytes(const std::wstring& path);
