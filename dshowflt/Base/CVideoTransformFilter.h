// A transform filter for video. Quality messages from downstream are passed upstream
// (AlterQuality answers S_FALSE), and a frame the derived Transform skips (S_FALSE) is
// reported to the graph with EC_QUALITY_CHANGE once per pause.
#pragma once

#include "CTransformFilter.h"

class CVideoTransformFilter : public CTransformFilter
{
public:
    CVideoTransformFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid);

    HRESULT AlterQuality(Quality q) override;
};
