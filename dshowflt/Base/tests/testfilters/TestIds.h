// Identities, media type and stream of the base test filters.
#pragma once

#include <streams.h>

#include "TestSample.h"
#include "TestStreamPlan.h"

// {8D3A0002-...}: dynamic transform, {...0003}: sink, {...0004}: copy transform.
extern const CLSID CLSID_TestDynamicTransform;
extern const CLSID CLSID_TestSink;
extern const CLSID CLSID_TestCopyTransform;

const REFERENCE_TIME TEST_FRAME_TIME = 400000; // 25 frames per second
const LONG TEST_WIDTH = 16;
const LONG TEST_HEIGHT = 16;

// Uncompressed video of the test size with the given RGB subtype and depth.
HRESULT MakeTestVideoType(CMediaType* pmt, const GUID& subtype, WORD bitCount);

// The stream the base tests push: `frames` numbered RGB24 test frames (the first 4 bytes hold the
// frame number), frame n from n x TEST_FRAME_TIME for one frame time, a sync point on every third
// frame; seekable, and at the pace of its times when `realTime`.
TestStreamPlan NumberedFrames(int frames, bool realTime = false);
// The number a numbered frame carries; -1 for a sample too short to carry one.
LONG FrameNumber(const TestSample& sample);
