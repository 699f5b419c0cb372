// COM set-up and a platform filter graph holding the test filters, created directly from the
// test filter library.
#pragma once

#include <gtest/gtest.h>
#include <streams.h>

#include "ComApartment.h"
#include "CTestCopyTransform.h"
#include "CTestDynamicTransform.h"
#include "CTestSink.h"
#include "CTestSource.h"

// Creates a filter through its factory function with one reference held by the caller.
template <class T>
T* MakeFilter(LPFNNewCOMObject create)
{
    HRESULT hr = S_OK;
    CUnknown* pUnk = create(NULL, &hr);
    if (pUnk == NULL || FAILED(hr))
    {
        delete pUnk;
        return NULL;
    }
    pUnk->NonDelegatingAddRef();
    return static_cast<T*>(pUnk);
}

template <class T>
void ReleaseFilter(T*& p)
{
    if (p != NULL)
    {
        static_cast<CUnknown*>(p)->NonDelegatingRelease();
        p = NULL;
    }
}
