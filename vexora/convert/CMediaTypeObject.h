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

    // A new object holding a copy of the type.
    static HRESULT NewObject(const CMediaType& type, IVexoraMediaType** ppType);
    // The major type and subtype any media type object names (the rest of `type` is cleared).
    static HRESULT ReadRequest(IVexoraMediaType* pType, CMediaType& type);
    // The whole type any media type object holds: its GUIDs and its format block.
    static HRESULT ReadWhole(IVexoraMediaType* pType, CMediaType& type);
    // Whether a type is what a request names: its major type and subtype, each unless null.
    static bool Matches(const CMediaType& request, const CMediaType& type);

private:
    HRESULT GetGuidText(const GUID& guid, BSTR* pText);

    CCritSec m_lock;
    CMediaType m_type;
};
