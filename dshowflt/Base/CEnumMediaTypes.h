// Enumerates a pin's preferred media types (CBasePin::GetMediaType); each type handed out
// is a new task-memory media type the caller frees with DeleteMediaType.
#pragma once

#include "BasePlatform.h"

class CBasePin;

class CEnumMediaTypes : public IEnumMediaTypes
{
public:
    CEnumMediaTypes(CBasePin* pPin, const CEnumMediaTypes* pEnumMediaTypes);
    virtual ~CEnumMediaTypes();
    CEnumMediaTypes(const CEnumMediaTypes&) = delete;
    CEnumMediaTypes& operator=(const CEnumMediaTypes&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cMediaTypes) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** ppEnum) override;

private:
    BOOL AreWeOutOfSync() const;

    int m_Position;
    CBasePin* m_pPin;
    LONG m_Version;
    volatile LONG m_cRef;
};
