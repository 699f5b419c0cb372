/*
 * Manages the two things a media type owns: its format block, from the COM task allocator, and a
 * reference in pUnk. Copies are deep for the format and counted for pUnk.
 */
#include "MediaTypeFunctions.h"

void WINAPI FreeMediaType(AM_MEDIA_TYPE& mt)
{
    if (mt.pbFormat != NULL)
    {
        CoTaskMemFree(mt.pbFormat);
    }
    mt.cbFormat = 0;
    mt.pbFormat = NULL;
    if (mt.pUnk != NULL)
    {
        mt.pUnk->Release();
        mt.pUnk = NULL;
    }
}

void WINAPI DeleteMediaType(AM_MEDIA_TYPE* pmt)
{
    if (pmt == NULL)
    {
        return;
    }
    FreeMediaType(*pmt);
    CoTaskMemFree(pmt);
}

// The target's old contents are overwritten without being freed, so it must own nothing on entry.
HRESULT WINAPI CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource)
{
    CheckPointer(pmtTarget, E_POINTER);
    CheckPointer(pmtSource, E_POINTER);
    *pmtTarget = *pmtSource;
    if (pmtSource->cbFormat != 0 && pmtSource->pbFormat != NULL)
    {
        pmtTarget->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(pmtSource->cbFormat));
        if (pmtTarget->pbFormat == NULL)
        {
            pmtTarget->cbFormat = 0;
            // The structure copy brought over the source's pointer without a reference; clearing
            // it keeps a later FreeMediaType from releasing it.
            pmtTarget->pUnk = NULL;
            return E_OUTOFMEMORY;
        }
        CopyMemory(pmtTarget->pbFormat, pmtSource->pbFormat, pmtSource->cbFormat);
    }
    else
    {
        pmtTarget->cbFormat = 0;
        pmtTarget->pbFormat = NULL;
    }
    if (pmtTarget->pUnk != NULL)
    {
        pmtTarget->pUnk->AddRef();
    }
    return S_OK;
}

AM_MEDIA_TYPE* WINAPI CreateMediaType(const AM_MEDIA_TYPE* pSrc)
{
    AM_MEDIA_TYPE* pmt = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (pmt == NULL)
    {
        return NULL;
    }
    if (FAILED(CopyMediaType(pmt, pSrc)))
    {
        // Only the block is freed: a failed copy owns nothing, and with a NULL pSrc its fields
        // were never set.
        CoTaskMemFree(pmt);
        return NULL;
    }
    return pmt;
}
