// Stream plans and checks shared by the AVI writer tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTestPushSource.h"
#include "TestAviParser.h"

const REFERENCE_TIME kFrameTime = 400000; // 25 frames per second
const DWORD kCodedFourcc = MAKEFOURCC('V', 'X', 'T', 'S');

// A coded video stream: frame n has FrameSize(n) bytes of FrameByte(n, i), is a key frame when
// n % 5 == 0, and sits at time slot(n) x kFrameTime.
long CodedFrameSize(int n);
uint8_t CodedFrameByte(int n, long i);
TestStreamPlan CodedVideoPlan(int frames, std::vector<int> slots = {});

// 16-bit mono PCM at 22050 Hz in samples of 2205 frames (0.1 s).
TestStreamPlan PcmPlan(int samples);
const long kPcmSampleBytes = 4410;

// The stream holds frames 0 .. frames - 1 of CodedVideoPlan, byte for byte, in its index.
void ExpectCodedFrames(const ParsedAvi& avi, size_t stream, int frames);

// Records the plans, one source per plan in pin order, into `path` through a file writer `mux`
// (one of the toolkit's multiplexers) in a platform graph.
HRESULT RecordPlans(IBaseFilter* mux, const std::vector<TestStreamPlan>& plans, const std::wstring& path);

// The same through the toolkit's AVI mux.
HRESULT RecordAvi(const std::vector<TestStreamPlan>& plans, const std::wstring& path,
                  InterleavingMode mode = INTERLEAVE_CAPTURE, LONG master = -1);

// Structure shared by every file the mux writes: OpenDML indexes agree with the chunks in
// the 'movi' lists, 'idx1' with the first RIFF chunk, and the RIFF chunks stay within `split`.
void ExpectConsistentAvi(const ParsedAvi& avi, uint64_t split);
