// Test source: one output pin pushing the samples a plan describes (type, count, contents,
// times, sync points), then end of stream.
#pragma once

#include <streams.h>

#include <functional>

struct TestStreamPlan {
    CMediaType type;
    int samples = 0;
    long bufferSize = 0;
    // Fills sample n (capacity bytes) and returns its length.
    std::function<long(int n, BYTE *data, long capacity)> fill;
    std::function<bool(int n)> sync = [](int) { return true; };
    // Start and stop time of sample n.
    std::function<REFERENCE_TIME(int n)> start;
    std::function<REFERENCE_TIME(int n)> stop;
};

class CTestPushSource : public CSource {
public:
    // A source filter for the plan, held through IBaseFilter.
    static HRESULT Create(const TestStreamPlan &plan, IBaseFilter **ppFilter);

private:
    friend class CTestPushPin;
    CTestPushSource(const TestStreamPlan &plan, HRESULT *phr);

    TestStreamPlan m_plan;
};

// Media types for the plans.
void MakeVideoType(CMediaType *pmt, const GUID &subtype, WORD bitCount, DWORD compression, long width, long height,
                   REFERENCE_TIME frameTime, const DWORD *masks = NULL);
void MakePcmType(CMediaType *pmt, DWORD rate, WORD channels, WORD bits);
