/*
 * Manages the format block and interface an AM_MEDIA_TYPE holds, so that copies are deep and
 * destruction frees them. Copy construction and assignment go through Set, which frees the old
 * contents before copying. The format buffer methods keep pbFormat and cbFormat in step.
 */
#include "CMediaType.h"

#include "MediaTypeFunctions.h"

CMediaType::CMediaType()
{
    InitMediaType();
}

CMediaType::CMediaType(const GUID* ptype)
{
    InitMediaType();
    majortype = *ptype;
}

CMediaType::CMediaType(const AM_MEDIA_TYPE& rmt, HRESULT* phr)
{
    // Set frees what the object holds, so the fields must be valid before it runs. phr is written
    // only on failure; the caller initialises it.
    InitMediaType();
    const HRESULT hr = Set(rmt);
    if (FAILED(hr) && phr != NULL)
    {
        *phr = hr;
    }
}

CMediaType::CMediaType(const CMediaType& rmt, HRESULT* phr) : CMediaType(static_cast<const AM_MEDIA_TYPE&>(rmt), phr)
{
}

CMediaType::~CMediaType()
{
    FreeMediaType(*this);
}

CMediaType& CMediaType::operator=(const CMediaType& rmt)
{
    Set(rmt);
    return *this;
}

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& rmt)
{
    Set(rmt);
    return *this;
}

// Compares the three GUIDs and the format bytes only; sample size, the flags and the held
// interface do not count.
BOOL CMediaType::operator==(const CMediaType& rmt) const
{
    return IsEqualGUID(majortype, rmt.majortype) && IsEqualGUID(subtype, rmt.subtype) &&
           IsEqualGUID(formattype, rmt.formattype) && cbFormat == rmt.cbFormat &&
           (cbFormat == 0 || memcmp(pbFormat, rmt.pbFormat, cbFormat) == 0);
}

HRESULT CMediaType::Set(const CMediaType& rmt)
{
    return Set(static_cast<const AM_MEDIA_TYPE&>(rmt));
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& rmt)
{
    // Without this test, copying a type onto itself would free the source first.
    if (&rmt == this)
    {
        return S_OK;
    }
    FreeMediaType(*this);
    const HRESULT hr = CopyMediaType(this, &rmt);
    if (FAILED(hr))
    {
        // The old contents are already gone, so a failed copy ends as the empty type, not the
        // previous one.
        InitMediaType();
    }
    return hr;
}

void CMediaType::SetSampleSize(ULONG sz)
{
    if (sz == 0)
    {
        SetVariableSize();
    }
    else
    {
        bFixedSizeSamples = TRUE;
        lSampleSize = sz;
    }
}

void CMediaType::SetVariableSize()
{
    // lSampleSize keeps its old value, but GetSampleSize reports 0 while this flag is FALSE.
    bFixedSizeSamples = FALSE;
}

BOOL CMediaType::SetFormat(const BYTE* pFormat, ULONG length)
{
    if (AllocFormatBuffer(length) == NULL)
    {
        return FALSE;
    }
    if (length != 0)
    {
        CopyMemory(pbFormat, pFormat, length);
    }
    return TRUE;
}

BYTE* CMediaType::AllocFormatBuffer(ULONG length)
{
    if (cbFormat == length && pbFormat != NULL)
    {
        return pbFormat;
    }
    // A zero length still allocates one byte, so NULL means only that memory ran out; SetFormat
    // relies on this.
    BYTE* pNew = static_cast<BYTE*>(CoTaskMemAlloc(length != 0 ? length : 1));
    if (pNew == NULL)
    {
        return NULL;
    }
    // The old block is freed only once the new one exists, so a failure leaves the format
    // unchanged.
    ResetFormatBuffer();
    pbFormat = pNew;
    cbFormat = length;
    return pbFormat;
}

BYTE* CMediaType::ReallocFormatBuffer(ULONG length)
{
    if (cbFormat == length && pbFormat != NULL)
    {
        return pbFormat;
    }
    BYTE* pNew = static_cast<BYTE*>(CoTaskMemAlloc(length != 0 ? length : 1));
    if (pNew == NULL)
    {
        return NULL;
    }
    if (pbFormat != NULL)
    {
        // Copies the shorter length: growing from 40 to 60 bytes keeps 40 and leaves the last 20
        // undefined, shrinking from 60 to 40 keeps the first 40.
        CopyMemory(pNew, pbFormat, cbFormat < length ? cbFormat : length);
    }
    ResetFormatBuffer();
    pbFormat = pNew;
    cbFormat = length;
    return pbFormat;
}

void CMediaType::ResetFormatBuffer()
{
    if (pbFormat != NULL)
    {
        CoTaskMemFree(pbFormat);
    }
    cbFormat = 0;
    pbFormat = NULL;
}

// Overwrites the pointers without freeing them, so a type that owns a block or interface must be
// freed first.
void CMediaType::InitMediaType()
{
    ZeroMemory(static_cast<AM_MEDIA_TYPE*>(this), sizeof(AM_MEDIA_TYPE));
    lSampleSize = 1;
    bFixedSizeSamples = TRUE;
}

// GUID_NULL fields of ppartial match anything. The format block is compared only when ppartial
// names a format type.
BOOL CMediaType::MatchesPartial(const CMediaType* ppartial) const
{
    if (!IsEqualGUID(ppartial->majortype, GUID_NULL) && !IsEqualGUID(majortype, ppartial->majortype))
    {
        return FALSE;
    }
    if (!IsEqualGUID(ppartial->subtype, GUID_NULL) && !IsEqualGUID(subtype, ppartial->subtype))
    {
        return FALSE;
    }
    if (!IsEqualGUID(ppartial->formattype, GUID_NULL))
    {
        if (!IsEqualGUID(formattype, ppartial->formattype) || cbFormat != ppartial->cbFormat)
        {
            return FALSE;
        }
        if (cbFormat != 0 && memcmp(pbFormat, ppartial->pbFormat, cbFormat) != 0)
        {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CMediaType::IsPartiallySpecified() const
{
    // A missing subtype alone does not make the type partial.
    return IsEqualGUID(majortype, GUID_NULL) || IsEqualGUID(formattype, GUID_NULL);
}
