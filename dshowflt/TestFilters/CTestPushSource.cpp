/*
 * Builds a source with one pin for each plan and keeps the plans that the pins read while
 * streaming. Both Create functions reach the same constructor, which reports failure through an
 * HRESULT, so a non-NULL object may still have to be deleted. SetPlan and Plan work on the first
 * plan under the state lock, so there must be at least one.
 */
#include "CTestPushSource.h"

#include <new>
#include <string>

#include "CTestPushPin.h"

namespace {

// {38E68523-FACA-4FED-B6B4-77EBC57360E4}
const CLSID CLSID_TestPushSource = {0x38e68523, 0xfaca, 0x4fed, {0xb6, 0xb4, 0x77, 0xeb, 0xc5, 0x73, 0x60, 0xe4}};

} // namespace

CTestPushSource::CTestPushSource(LPUNKNOWN pUnk, REFCLSID clsid, const TestStreamPlan& plan, HRESULT* phr)
    : CTestPushSource(pUnk, clsid, std::vector<TestStreamPlan>{plan}, phr)
{
}

CTestPushSource::CTestPushSource(LPUNKNOWN pUnk, REFCLSID clsid, const std::vector<TestStreamPlan>& plans, HRESULT* phr)
    : CSource(NAME("Test push source"), pUnk, clsid), m_plans(plans), m_lastSeek(-1)
{
    // Each pin adds itself to the filter, which deletes it.
    for (size_t i = 0; i < m_plans.size() && SUCCEEDED(*phr); ++i)
    {
        // Numbering starts with the second pin: index 0 is "Output", index 1 is "Output 2".
        const std::wstring name = i == 0 ? std::wstring(L"Output") : L"Output " + std::to_wstring(i + 1);
        if (new (std::nothrow) CTestPushPin(phr, this, i, name.c_str()) == NULL)
        {
            *phr = E_OUTOFMEMORY;
        }
    }
}

CTestPushSource* CTestPushSource::Create(const TestStreamPlan& plan)
{
    HRESULT hr = S_OK;
    CTestPushSource* pSource = new (std::nothrow) CTestPushSource(NULL, CLSID_TestPushSource, plan, &hr);
    if (pSource == NULL)
    {
        return NULL;
    }
    if (FAILED(hr))
    {
        delete pSource;
        return NULL;
    }
    // Base class objects start with a count of zero, so this is the caller's reference.
    pSource->NonDelegatingAddRef();
    return pSource;
}

HRESULT CTestPushSource::Create(const TestStreamPlan& plan, IBaseFilter** ppFilter)
{
    CheckPointer(ppFilter, E_POINTER);
    *ppFilter = NULL;
    CTestPushSource* pSource = Create(plan);
    if (pSource == NULL)
    {
        return E_OUTOFMEMORY;
    }
    const HRESULT hr = pSource->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(ppFilter));
    // Drops the reference from Create; the one from the query stays with the caller, and if the
    // query failed this destroys the source.
    pSource->NonDelegatingRelease();
    return hr;
}

void CTestPushSource::SetPlan(const TestStreamPlan& plan)
{
    CAutoLock lock(pStateLock());
    m_plans.front() = plan;
    // Enumerators of the old type are out of date.
    if (m_iPins > 0)
    {
        m_paStreams[0]->IncrementTypeVersion();
    }
}

TestStreamPlan CTestPushSource::Plan()
{
    CAutoLock lock(pStateLock());
    // Returned as a copy, so the caller can use it without the lock.
    return m_plans.front();
}
