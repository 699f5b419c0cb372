#include "RegionOrder.h"

// Writes one pair of opposite edges: the near edge first when it lies before the far edge
// currently held, else the far edge first. The first failure is the result.
static HRESULT PutEdgePair(ITorvex* pTorvex, LONG lNear, LONG lFar, long lHeldFar,
                           HRESULT (STDMETHODCALLTYPE ITorvex::*putNear)(long),
                           HRESULT (STDMETHODCALLTYPE ITorvex::*putFar)(long))
{
    HRESULT hrFirst, hrSecond;
    if (lNear < lHeldFar)
    {
        hrFirst = (pTorvex->*putNear)(lNear);
        hrSecond = (pTorvex->*putFar)(lFar);
    }
    else
    {
        hrFirst = (pTorvex->*putFar)(lFar);
        hrSecond = (pTorvex->*putNear)(lNear);
    }
    return FAILED(hrFirst) ? hrFirst : hrSecond;
}

HRESULT PutRegionOrdered(ITorvex* pTorvex, LONG lLeft, LONG lTop, LONG lRight, LONG lBottom)
{
    long lHeldRight = 0, lHeldBottom = 0;
    HRESULT hr = pTorvex->get_RegionRight(&lHeldRight);
    if (SUCCEEDED(hr))
        hr = pTorvex->get_RegionBottom(&lHeldBottom);
    if (FAILED(hr))
        return hr;
    const HRESULT hrX =
        PutEdgePair(pTorvex, lLeft, lRight, lHeldRight, &ITorvex::put_RegionLeft, &ITorvex::put_RegionRight);
    const HRESULT hrY =
        PutEdgePair(pTorvex, lTop, lBottom, lHeldBottom, &ITorvex::put_RegionTop, &ITorvex::put_RegionBottom);
    return FAILED(hrX) ? hrX : hrY;
}
