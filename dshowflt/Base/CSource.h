// A source filter: a filter whose pins are CSourceStream output pins, each pushing samples
// from its own worker thread. Each pin adds itself to the filter when it is constructed and
// is deleted by the filter's destructor.
#pragma once

#include "CBaseFilter.h"

class CSourceStream;

class CSource : public CBaseFilter
{
public:
    CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid, HRESULT* phr);
    CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid);
    ~CSource() override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    // The state lock of the filter and its pins.
    CCritSec* pStateLock() { return &m_cStateLock; }

    HRESULT AddPin(CSourceStream* pStream);
    HRESULT RemovePin(CSourceStream* pStream);
    // The index of the pin, or -1.
    int FindPinNumber(IPin* iPin);

protected:
    int m_iPins;
    CSourceStream** m_paStreams;
    CCritSec m_cStateLock;
};
