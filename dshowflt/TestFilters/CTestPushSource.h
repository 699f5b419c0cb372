// Test source: one output pin (CTestPushPin) pushing the samples a plan describes, then end of
// stream. Every run starts again from the first sample, or from the last seek position.
#pragma once

#include <streams.h>

#include "TestStreamPlan.h"

class CTestPushSource : public CSource
{
public:
    // The source for the plan with one reference for the caller, or NULL.
    static CTestPushSource* Create(const TestStreamPlan& plan = TestStreamPlan());
    // The same, held through IBaseFilter.
    static HRESULT Create(const TestStreamPlan& plan, IBaseFilter** ppFilter);

    // A new plan, taken while the source is stopped and unconnected.
    void SetPlan(const TestStreamPlan& plan);
    // The position of the last absolute seek (media time), -1 before any.
    LONGLONG LastSeekPosition() const { return m_lastSeek; }

private:
    friend class CTestPushPin;
    CTestPushSource(const TestStreamPlan& plan, HRESULT* phr);

    TestStreamPlan m_plan;
    volatile LONGLONG m_lastSeek;
};
