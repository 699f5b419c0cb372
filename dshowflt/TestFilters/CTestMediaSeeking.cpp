/*
 * These answers rest on two fixed facts: positions are in media time and the rate is 1.0. Stop and
 * latest positions come from GetDuration, and the current one from GetCurrentPosition, both
 * supplied by the derived class. No state is kept here, so setting a format or rate only checks
 * that it is the fixed one.
 */
#include "CTestMediaSeeking.h"

STDMETHODIMP CTestMediaSeeking::GetCapabilities(DWORD* pCapabilities)
{
    CheckPointer(pCapabilities, E_POINTER);
    *pCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration | AM_SEEKING_CanGetCurrentPos;
    return S_OK;
}

STDMETHODIMP CTestMediaSeeking::CheckCapabilities(DWORD* pCapabilities)
{
    CheckPointer(pCapabilities, E_POINTER);
    DWORD ours = 0;
    GetCapabilities(&ours);
    const DWORD asked = *pCapabilities;
    *pCapabilities &= ours;
    // The caller gets back the capabilities common to both sides. Asking for absolute seeking and
    // duration gives S_OK; absolute and forward seeking gives S_FALSE with only absolute left;
    // forward seeking alone leaves 0 and gives E_FAIL.
    return *pCapabilities == asked ? S_OK : (*pCapabilities != 0 ? S_FALSE : E_FAIL);
}

STDMETHODIMP CTestMediaSeeking::IsFormatSupported(const GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    return IsEqualGUID(*pFormat, TIME_FORMAT_MEDIA_TIME) ? S_OK : S_FALSE;
}

STDMETHODIMP CTestMediaSeeking::QueryPreferredFormat(GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    *pFormat = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CTestMediaSeeking::GetTimeFormat(GUID* pFormat)
{
    return QueryPreferredFormat(pFormat);
}

STDMETHODIMP CTestMediaSeeking::IsUsingTimeFormat(const GUID* pFormat)
{
    return IsFormatSupported(pFormat);
}

STDMETHODIMP CTestMediaSeeking::SetTimeFormat(const GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    // Another format is an error here, whereas IsFormatSupported answers S_FALSE for it.
    return IsEqualGUID(*pFormat, TIME_FORMAT_MEDIA_TIME) ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CTestMediaSeeking::GetStopPosition(LONGLONG* pStop)
{
    // No separate stop position is stored: the stop is the end of the stream.
    return GetDuration(pStop);
}

STDMETHODIMP CTestMediaSeeking::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                                  const GUID* pSourceFormat)
{
    CheckPointer(pTarget, E_POINTER);
    // A NULL format stands for the current one, which is media time, so the value passes through
    // unchanged.
    if ((pTargetFormat != NULL && !IsEqualGUID(*pTargetFormat, TIME_FORMAT_MEDIA_TIME)) ||
        (pSourceFormat != NULL && !IsEqualGUID(*pSourceFormat, TIME_FORMAT_MEDIA_TIME)))
    {
        return E_INVALIDARG;
    }
    *pTarget = Source;
    return S_OK;
}

STDMETHODIMP CTestMediaSeeking::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    // Either pointer may be NULL when the caller wants just one position.
    if (pCurrent != NULL)
    {
        GetCurrentPosition(pCurrent);
    }
    return pStop != NULL ? GetStopPosition(pStop) : S_OK;
}

STDMETHODIMP CTestMediaSeeking::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    if (pEarliest != NULL)
    {
        *pEarliest = 0;
    }
    return pLatest != NULL ? GetDuration(pLatest) : S_OK;
}

STDMETHODIMP CTestMediaSeeking::SetRate(double dRate)
{
    return dRate == 1.0 ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CTestMediaSeeking::GetRate(double* pdRate)
{
    CheckPointer(pdRate, E_POINTER);
    *pdRate = 1.0;
    return S_OK;
}

STDMETHODIMP CTestMediaSeeking::GetPreroll(LONGLONG* pllPreroll)
{
    CheckPointer(pllPreroll, E_POINTER);
    *pllPreroll = 0;
    return S_OK;
}
