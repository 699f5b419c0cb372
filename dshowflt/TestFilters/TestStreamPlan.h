// What a CTestPushSource delivers: samples 0..samples-1 of one media type, each filled,
// flagged and stamped by the test's functions, then end of stream. A seekable plan lets the
// source's pin answer IMediaSeeking (media time): a seek to t restarts at the sample holding t
// plus `seekLead` samples (as a splitter landing on a later key frame does), and the first
// sample after it is marked as a discontinuity. A real-time plan is delivered at the pace of its
// times, each sample once its start time has passed since the stream started (or restarted after
// a seek), as a capture device delivers; otherwise samples go as fast as downstream takes them.
#pragma once

#include <streams.h>

#include <functional>
#include <vector>

#include "TestSample.h"

struct TestStreamPlan
{
    CMediaType type;
    int samples = 0;
    long bufferSize = 0;
    // Fills sample n (capacity bytes) and returns its length.
    std::function<long(int n, BYTE* data, long capacity)> fill;
    std::function<bool(int n)> sync = [](int) { return true; };
    // Start and stop time of sample n.
    std::function<REFERENCE_TIME(int n)> start;
    std::function<REFERENCE_TIME(int n)> stop;
    bool seekable = false;
    int seekLead = 0;
    bool realTime = false;
};

// A plan delivering prepared samples (their bytes and sync flags) back to back, sample n from
// n x frameTime to (n + 1) x frameTime.
TestStreamPlan PlanOfSamples(const CMediaType& type, std::vector<TestSample> samples, REFERENCE_TIME frameTime);
