// One media sample as a test prepares it for a CTestPushSource or a CTestRecordingSink keeps
// it: the bytes, the flags, the times and the media times (-1 where the sample carried none),
// and when a sink received it (the performance counter's reading; 0 for one a test prepares).
#pragma once

#include <streams.h>

#include <vector>

struct TestSample
{
    std::vector<BYTE> data;
    bool sync = true;
    REFERENCE_TIME start = -1;
    REFERENCE_TIME stop = -1;
    bool discontinuity = false;
    LONGLONG mediaStart = -1;
    LONGLONG mediaStop = -1;
    LONGLONG received = 0;
};
