// What the toolkit's conversion benchmarks share (not tests: CI runs none of them): the two
// recordings they write as the capture control would (someone typing on a 1920 x 1080 desktop,
// coded by the screen codec's encoder filter, with a tone as IMA ADPCM sound) and a narration,
// the bare join and the bare merge through the toolkit's objects that the program's own join and
// merge are measured against, and the figures' stopwatch and report line.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "CaptureTestSupport.h"

struct TestStreamPlan;
class CTestGraph;

const long kWidth = 1920;
const long kHeight = 1080;
// The length of every fixture, a minute unless the environment names another.
const int kSeconds = [] {
    const char* text = std::getenv("KOVA_CONVERT_BENCH_SECONDS");
    const int seconds = text != NULL ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 60;
}();
const int kFramesPerSecond = 10;
const REFERENCE_TIME kSecond = 10000000;
const REFERENCE_TIME kFrameTime = kSecond / kFramesPerSecond;
// The tone: 16-bit mono, a tenth of a second per sample, as a recording's sound arrives.
const DWORD kToneRate = 22050;
const int kToneBlocksPerSecond = 10;
const long kToneBlockFrames = kToneRate / kToneBlocksPerSecond;
// Writing a fixture codes every frame; far beyond what a loaded machine takes.
const DWORD kFixtureWaitMs = 30 * 60 * 1000;
const wchar_t kVideo[] = L"{73646976-0000-0010-8000-00AA00389B71}";
const wchar_t kAudio[] = L"{73647561-0000-0010-8000-00AA00389B71}";
const wchar_t kRgb24[] = L"{E436EB7D-524F-11CE-9F53-0020AF0BA770}";
const wchar_t kNull[] = L"{00000000-0000-0000-0000-000000000000}";
const wchar_t kJoinDummyName[] = L"VxMMJoinDummyFileName";
// The callers' time-outs: a sample of a join source, the next sample of a merge input, a buffer
// and a delivery, the end of a stream.
const long kJoinWaitMs = 1000;
const long kNextSampleMs = 3000;
const long kBufferMs = 2000;
const long kEndMs = 5000;

inline double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

class Stopwatch
{
public:
    Stopwatch() { QueryPerformanceCounter(&m_start); }
    double Elapsed() const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return Seconds(m_start, now);
    }

private:
    LARGE_INTEGER m_start;
};

// A tone of the frequency as a recording's sound arrives: 16-bit mono PCM, a tenth of a second
// per sample, as long as a fixture.
TestStreamPlan TonePlan(double hz);
// Adds a source of the plan and connects it through the transforms (in order) to `to`.
HRESULT AddStream(CTestGraph& graph, const TestStreamPlan& plan, const std::vector<IBaseFilter*>& transforms,
                  IBaseFilter* to);
HRESULT PutText(IVexoraConvert* convert, HRESULT (STDMETHODCALLTYPE IVexoraConvert::*put)(BSTR),
                const std::wstring& text);
// A sample of a reader copied into a free buffer of a stream of the multi-stream source, its
// times moved by `offset`, as the join target and the merge copy one: its stop time after the
// move goes to `pStop`.
HRESULT CopySample(IVexoraSample* pFrom, IVexoraMultiStreamSource* pTo, long stream, REFERENCE_TIME offset,
                   REFERENCE_TIME* pStop);
// The join: each recording read through a convert control into a multi-stream target (video
// stream 0, sound stream 1, of the subtypes asked for), every sample copied after the last one
// written into a multi-stream source whose convert control writes `path`, with the video
// compressor of that name (none when empty).
void Join(const std::vector<std::wstring>& recordings, const wchar_t* videoSubtype, const wchar_t* videoCompressor,
          const std::wstring& path);
// A file's chunks that hold data, stream by stream.
std::vector<size_t> ChunksOf(const std::wstring& path);
double FileMegabytes(const std::wstring& path);
void Report(const char* what, double mediaSeconds, double elapsed, const char* target);
// A narration as the capture control writes one, as long as a fixture: a PCM tone through the
// toolkit's WAV writer.
HRESULT WriteNarration(const std::wstring& path);
// The bare merge through the toolkit's objects, as the audio replacer runs it: the recording's
// picture and the narration's sound, every sample copied into a two-stream source whose
// convert control writes `path` as AVI.
void Merge(const std::wstring& recording, const std::wstring& narration, const std::wstring& path);
// Registers the modules the recordings are coded by, prints the fixtures' size, writes the two
// recordings (the second's typing goes on where the first's ends) and prints what each took.
void WriteBenchRecordings(const std::wstring& first, const std::wstring& second);
