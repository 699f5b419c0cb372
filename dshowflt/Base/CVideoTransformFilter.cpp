/*
 * Leaves every quality message for the upstream filter to handle.
 */
#include "CVideoTransformFilter.h"

CVideoTransformFilter::CVideoTransformFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid)
    : CTransformFilter(pName, pUnk, clsid)
{
}

HRESULT CVideoTransformFilter::AlterQuality(Quality)
{
    return S_FALSE;
}
