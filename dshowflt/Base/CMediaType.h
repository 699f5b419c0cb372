// An AM_MEDIA_TYPE that owns its format block (task memory) and held interface.
#pragma once

#include "BasePlatform.h"

class CMediaType : public AM_MEDIA_TYPE
{
public:
    CMediaType();
    explicit CMediaType(const GUID* majortype);
    CMediaType(const AM_MEDIA_TYPE& rmt, HRESULT* phr = NULL);
    CMediaType(const CMediaType& rmt, HRESULT* phr = NULL);
    ~CMediaType();

    CMediaType& operator=(const CMediaType& rmt);
    CMediaType& operator=(const AM_MEDIA_TYPE& rmt);
    BOOL operator==(const CMediaType& rmt) const;
    BOOL operator!=(const CMediaType& rmt) const { return !(*this == rmt); }

    // Replaces this type by a deep copy; E_OUTOFMEMORY leaves it empty.
    HRESULT Set(const CMediaType& rmt);
    HRESULT Set(const AM_MEDIA_TYPE& rmt);

    BOOL IsValid() const { return !IsEqualGUID(majortype, GUID_NULL); }

    const GUID* Type() const { return &majortype; }
    void SetType(const GUID* ptype) { majortype = *ptype; }
    const GUID* Subtype() const { return &subtype; }
    void SetSubtype(const GUID* ptype) { subtype = *ptype; }
    const GUID* FormatType() const { return &formattype; }
    void SetFormatType(const GUID* ptype) { formattype = *ptype; }

    BOOL IsFixedSize() const { return bFixedSizeSamples; }
    BOOL IsTemporalCompressed() const { return bTemporalCompression; }
    ULONG GetSampleSize() const { return IsFixedSize() ? lSampleSize : 0; }
    void SetSampleSize(ULONG sz);
    void SetVariableSize();
    void SetTemporalCompression(BOOL bCompressed) { bTemporalCompression = bCompressed; }

    ULONG FormatLength() const { return cbFormat; }
    BYTE* Format() const { return pbFormat; }
    // Copies the block as the new format; FALSE when out of memory.
    BOOL SetFormat(const BYTE* pFormat, ULONG length);
    // A format block of the given size (contents undefined); NULL when out of memory.
    BYTE* AllocFormatBuffer(ULONG length);
    // Resizes the format block keeping the leading bytes; NULL when out of memory.
    BYTE* ReallocFormatBuffer(ULONG length);
    void ResetFormatBuffer();

    // Empties the type: no format, no interface, fixed sample size 1.
    void InitMediaType();

    // Whether every GUID set in this (partial) type matches the other type.
    BOOL MatchesPartial(const CMediaType* ppartial) const;
    BOOL IsPartiallySpecified() const;
};
