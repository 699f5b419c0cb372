// COM set-up and a platform filter graph holding the test filters, created directly from the
// test filter library.
#pragma once

#include <gtest/gtest.h>
#include <streams.h>

#include "CTestCopyTransform.h"
#include "CTestDynamicTransform.h"
#include "CTestSink.h"
#include "CTestSource.h"

class ComApartment {
public:
    ComApartment() : m_hr(CoInitializeEx(NULL, COINIT_MULTITHREADED)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_hr)) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    HRESULT m_hr;
};

// Creates a filter through its factory function with one reference held by the caller.
template <class T>
T *MakeFilter(LPFNNewCOMObject create)
{
    HRESULT hr = S_OK;
    CUnknown *pUnk = create(NULL, &hr);
    if (pUnk == NULL || FAILED(hr)) {
        delete pUnk;
        return NULL;
    }
    pUnk->NonDelegatingAddRef();
    return static_cast<T *>(pUnk);
}

template <class T>
void ReleaseFilter(T *&p)
{
    if (p != NULL) {
        static_cast<CUnknown *>(p)->NonDelegatingRelease();
        p = NULL;
    }
}
