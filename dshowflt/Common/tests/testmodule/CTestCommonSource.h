// The filter-common layer's test source: a CTestPushSource answering what every filter of the
// family answers (IKMAVBase, IKMMCommon over the module's type library) and a dual interface of
// its own, whose FrameLimit is the number of frames the source pushes (30 numbered frames at
// first).
#pragma once

#include <streams.h>

#include "CKDAVCmnImp.h"
#include "CTestPushSource.h"
#include "CommonTestFilters.h"

class CTestCommonSource : public CTestPushSource,
                          public IKMAVBase,
                          public CKDAVCmnImp,
                          public CFilterDispatchImpl<ITestSourceControl, &IID_ITestSourceControl>
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IKMAVBase
    STDMETHODIMP GetFilterName(BSTR* pName) override;
    // IKMMCommon helpers
    HRESULT FilterName(BSTR* pName) override;
    HRESULT OutputPinsCount(LONG* pVal) override;
    // ITestSourceControl
    STDMETHODIMP get_FrameLimit(LONG* pVal) override;
    STDMETHODIMP put_FrameLimit(LONG newVal) override;

private:
    CTestCommonSource(LPUNKNOWN pUnk, HRESULT* phr);
};
