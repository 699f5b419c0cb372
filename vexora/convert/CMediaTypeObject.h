// The toolkit's media type object: one DirectShow media type behind IVexoraMediaType, guarded
// for callers on any thread. The toolkit's own objects read and set the whole type directly.
#pragma once

#include <streams.h>

#include "CFilterDispatchImpl.h"
#include "VexoraCapture.h"

class CMediaTypeObject : public CUnknown, public CFilterDispatchImpl<IVexoraMediaType, &IID_IVexoraMediaType>
{
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    CMediaTypeObject();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP Clear() override;
    STDMETHODIMP ClearFormat() override;
    STDMETHODIMP get_MajorType(BSTR* pText) override;
    STDMETHODIMP put_MajorType(BSTR text) override;
    STDMETHODIMP get_Subtype(BSTR* pText) override;
    STDMETHODIMP put_Subtype(BSTR text) override;
    STDMETHODIMP get_Format(VARIANT* pBytes) override;
    STDMETHODIMP get_FormatType(BSTR* pText) override;

    CMediaType Type();
    HRESULT SetType(const CMediaType& type);

private:
    HRESULT GetGuidText(const GUID& guid, BSTR* pText);

    CCritSec m_lock;
    CMediaType m_type;
};
