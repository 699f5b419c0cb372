// Where the effects dialog takes the filter of a selected effect from, to show its pages: the
// play control hands out the filter it keeps for the entry (so the settings made on the pages
// are the ones the next open plays with).
#pragma once

#include <streams.h>

class IEffectFilterSource
{
public:
    // The filter of the selected effect at `index`.
    virtual HRESULT EffectFilter(long index, IUnknown** ppFilter) = 0;

protected:
    ~IEffectFilterSource() = default;
};
