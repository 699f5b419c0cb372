// Test source: one output pin (CTestPushPin) pushing the samples a plan describes, then end of
// stream. Every run starts again from the first sample, or from the last seek position. A test
// filter of its own class (made by a module's class factory) derives from it, and may push several
// streams, one pin for each plan.
#pragma once

#include <streams.h>

#include <vector>

#include "TestStreamPlan.h"

class CTestPushSource : public CSource
{
public:
    // The source for the plan with one reference for the caller, or NULL.
    static CTestPushSource* Create(const TestStreamPlan& plan = TestStreamPlan());
    // The same, held through IBaseFilter.
    static HRESULT Create(const TestStreamPlan& plan, IBaseFilter** ppFilter);

    // A new plan of the first pin, taken while the source is stopped and unconnected; the pin's
    // media types change with it.
    void SetPlan(const TestStreamPlan& plan);
    TestStreamPlan Plan();
    // The position of the last absolute seek (media time), -1 before any.
    LONGLONG LastSeekPosition() const { return m_lastSeek; }

protected:
    // A source of its own class, made as a COM object (pUnk: the outer unknown).
    CTestPushSource(LPUNKNOWN pUnk, REFCLSID clsid, const TestStreamPlan& plan, HRESULT* phr);
    // One pin for each plan, named "Output", "Output 2" and on.
    CTestPushSource(LPUNKNOWN pUnk, REFCLSID clsid, const std::vector<TestStreamPlan>& plans, HRESULT* phr);

private:
    friend class CTestPushPin;

    std::vector<TestStreamPlan> m_plans;
    volatile LONGLONG m_lastSeek;
};
