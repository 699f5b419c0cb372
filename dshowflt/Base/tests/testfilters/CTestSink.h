// The test module's sink: the shared recording sink taking video, made through the module's
// class factory as "Kova Test Sink" (CLSID_TestSink).
#pragma once

#include <streams.h>

#include "CTestRecordingSink.h"

class CTestSink : public CTestRecordingSink
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

private:
    CTestSink(LPUNKNOWN pUnk, HRESULT* phr);
};
