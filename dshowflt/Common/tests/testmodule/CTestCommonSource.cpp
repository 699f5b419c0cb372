/*
 * Answers interface queries for the source's own interfaces, leaves the rest to the push source
 * base, and serves the frame limit from the base's stream plan. No copy of the limit is kept here:
 * the getter reads the plan's sample count and the setter writes it back through SetPlan.
 */
#include "CTestCommonSource.h"

#include <new>

#include "TestIds.h"

CUnknown* CALLBACK CTestCommonSource::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CTestCommonSource* pFilter = new (std::nothrow) CTestCommonSource(pUnk, phr);
    if (pFilter == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return static_cast<CSource*>(pFilter);
}

CTestCommonSource::CTestCommonSource(LPUNKNOWN pUnk, HRESULT* phr)
    : CTestPushSource(pUnk, CLSID_TestCommonSource, NumberedFrames(30), phr)
{
}

STDMETHODIMP CTestCommonSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IKMAVBase)
    {
        return GetInterface(static_cast<IKMAVBase*>(this), ppv);
    }
    // A bare IDispatch query must settle on one of the bases that offer it. It gets the IKMMCommon
    // side, so a caller that wants FrameLimit has to ask for ITestSourceControl.
    if (riid == IID_IDispatch || riid == IID_IKMMCommon)
    {
        return GetInterface(static_cast<IKMMCommon*>(this), ppv);
    }
    if (riid == IID_ITestSourceControl)
    {
        return GetInterface(static_cast<ITestSourceControl*>(this), ppv);
    }
    return CTestPushSource::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CTestCommonSource::GetFilterName(BSTR* pName)
{
    CheckPointer(pName, E_POINTER);
    *pName = SysAllocString(L"Kova Test Source");
    return *pName != NULL ? S_OK : E_OUTOFMEMORY;
}

HRESULT CTestCommonSource::FilterName(BSTR* pName)
{
    return GetFilterName(pName);
}

HRESULT CTestCommonSource::OutputPinsCount(LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    *pVal = GetPinCount();
    return S_OK;
}

STDMETHODIMP CTestCommonSource::get_FrameLimit(LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        *pVal = Plan().samples;
        return S_OK;
    });
}

STDMETHODIMP CTestCommonSource::put_FrameLimit(LONG newVal)
{
    return GuardedCall([&]() -> HRESULT {
        // The whole plan is copied and one field changed, so its other settings survive the write.
        TestStreamPlan plan = Plan();
        plan.samples = newVal;
        SetPlan(plan);
        return S_OK;
    });
}
