// A property page site for tests that show a page without a frame: it lives on the test's stack
// (its reference count is not kept) and records the status flags the page reports.
#pragma once

#include <windows.h>
#include <ocidl.h>

class CTestPageSite : public IPropertyPageSite
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnStatusChange(DWORD flags) override;
    STDMETHODIMP GetLocaleID(LCID* pLocaleID) override;
    STDMETHODIMP GetPageContainer(IUnknown** ppUnk) override;
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

    // Every PROPPAGESTATUS_* flag reported so far.
    DWORD status = 0;
};
