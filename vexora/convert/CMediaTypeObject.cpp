/*
 * Wraps a DirectShow media type in a COM object whose GUIDs are exchanged as text and whose format
 * block is exchanged as a byte array. The property methods work on m_type under m_lock, while Type
 * and SetType copy the whole type out and in for C++ callers. In the other direction, ReadRequest
 * and ReadWhole rebuild a CMediaType from an IVexoraMediaType using only its interface methods,
 * and Matches compares such a request with an actual type.
 */
#include "CMediaTypeObject.h"

#include <cstring>
#include <new>

#include "ComObject.h"
#include "GuidText.h"

CUnknown* WINAPI CMediaTypeObject::CreateInstance(LPUNKNOWN /*pUnk*/, HRESULT* phr)
{
    CMediaTypeObject* object = new (std::nothrow) CMediaTypeObject;
    if (object == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return object;
}

CMediaTypeObject::CMediaTypeObject() : CUnknown(TEXT("Vexora media type"), NULL)
{
}

STDMETHODIMP CMediaTypeObject::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVexoraMediaType || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraMediaType*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CMediaTypeObject::Clear()
{
    CAutoLock lock(&m_lock);
    m_type.InitMediaType();
    return S_OK;
}

// Removes the format block and its type together, so no format type is left without its data; the
// major type and subtype stay.
STDMETHODIMP CMediaTypeObject::ClearFormat()
{
    CAutoLock lock(&m_lock);
    m_type.ResetFormatBuffer();
    m_type.SetFormatType(&GUID_NULL);
    return S_OK;
}

// Takes no lock itself: guid refers into m_type, so the callers hold m_lock during the call.
HRESULT CMediaTypeObject::GetGuidText(const GUID& guid, BSTR* pText)
{
    return GuardedCall([&]() { return CopyToBstr(GuidText(guid), pText); });
}

STDMETHODIMP CMediaTypeObject::get_MajorType(BSTR* pText)
{
    CAutoLock lock(&m_lock);
    return GetGuidText(*m_type.Type(), pText);
}

STDMETHODIMP CMediaTypeObject::put_MajorType(BSTR text)
{
    GUID guid;
    // Parsed into a local first, so text that is no GUID leaves the stored type unchanged.
    if (!ParseGuidText(text, guid))
    {
        return E_INVALIDARG;
    }
    CAutoLock lock(&m_lock);
    m_type.SetType(&guid);
    return S_OK;
}

STDMETHODIMP CMediaTypeObject::get_Subtype(BSTR* pText)
{
    CAutoLock lock(&m_lock);
    return GetGuidText(*m_type.Subtype(), pText);
}

STDMETHODIMP CMediaTypeObject::put_Subtype(BSTR text)
{
    GUID guid;
    if (!ParseGuidText(text, guid))
    {
        return E_INVALIDARG;
    }
    CAutoLock lock(&m_lock);
    m_type.SetSubtype(&guid);
    return S_OK;
}

STDMETHODIMP CMediaTypeObject::get_Format(VARIANT* pBytes)
{
    if (pBytes == NULL)
    {
        return E_POINTER;
    }
    // Set to empty first, so the caller gets a valid empty variant on the failures below. A type
    // without a format block is no failure and gives an array of zero bytes.
    VariantInit(pBytes);
    CAutoLock lock(&m_lock);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, m_type.FormatLength());
    if (array == NULL)
    {
        return E_OUTOFMEMORY;
    }
    void* data = NULL;
    HRESULT hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr))
    {
        SafeArrayDestroy(array);
        return hr;
    }
    if (m_type.FormatLength() != 0)
    {
        std::memcpy(data, m_type.Format(), m_type.FormatLength());
    }
    // The access lock must be given up before the array is handed over, as a locked array cannot
    // be destroyed by the caller's VariantClear.
    SafeArrayUnaccessData(array);
    pBytes->vt = VT_ARRAY | VT_UI1;
    pBytes->parray = array;
    return S_OK;
}

STDMETHODIMP CMediaTypeObject::get_FormatType(BSTR* pText)
{
    CAutoLock lock(&m_lock);
    return GetGuidText(*m_type.FormatType(), pText);
}

CMediaType CMediaTypeObject::Type()
{
    CAutoLock lock(&m_lock);
    return m_type;
}

HRESULT CMediaTypeObject::SetType(const CMediaType& type)
{
    CAutoLock lock(&m_lock);
    return m_type.Set(type);
}

namespace {

// The getter is passed as a member pointer, so one routine serves the three GUID properties. The
// text belongs to this function and is freed whether or not it parses.
HRESULT ReadGuid(IVexoraMediaType* pType, HRESULT (STDMETHODCALLTYPE IVexoraMediaType::*getter)(BSTR*), GUID& guid)
{
    BSTR text = NULL;
    HRESULT hr = (pType->*getter)(&text);
    if (FAILED(hr))
    {
        return hr;
    }
    const bool parsed = ParseGuidText(text, guid);
    SysFreeString(text);
    return parsed ? S_OK : E_INVALIDARG;
}

} // namespace

HRESULT CMediaTypeObject::NewObject(const CMediaType& type, IVexoraMediaType** ppType)
{
    CheckPointer(ppType, E_POINTER);
    *ppType = NULL;
    CMediaTypeObject* object = NewComObject<CMediaTypeObject>();
    if (object == NULL)
    {
        return E_OUTOFMEMORY;
    }
    const HRESULT hr = object->SetType(type);
    if (FAILED(hr))
    {
        object->NonDelegatingRelease();
        return hr;
    }
    *ppType = object;
    return S_OK;
}

// The type is written only after both GUIDs have been read, so a failure leaves it as it was.
HRESULT CMediaTypeObject::ReadRequest(IVexoraMediaType* pType, CMediaType& type)
{
    CheckPointer(pType, E_POINTER);
    GUID major;
    HRESULT hr = ReadGuid(pType, &IVexoraMediaType::get_MajorType, major);
    if (FAILED(hr))
    {
        return hr;
    }
    GUID subtype;
    hr = ReadGuid(pType, &IVexoraMediaType::get_Subtype, subtype);
    if (FAILED(hr))
    {
        return hr;
    }
    type.InitMediaType();
    type.SetType(&major);
    type.SetSubtype(&subtype);
    return S_OK;
}

// Unlike ReadRequest, a failure here can leave the type partly filled, with the major type and
// subtype already set; callers must go by the result.
HRESULT CMediaTypeObject::ReadWhole(IVexoraMediaType* pType, CMediaType& type)
{
    HRESULT hr = ReadRequest(pType, type);
    if (FAILED(hr))
    {
        return hr;
    }
    GUID formatType;
    hr = ReadGuid(pType, &IVexoraMediaType::get_FormatType, formatType);
    if (FAILED(hr))
    {
        return hr;
    }
    VARIANT bytes;
    VariantInit(&bytes);
    hr = pType->get_Format(&bytes);
    if (FAILED(hr))
    {
        return hr;
    }
    // Only a byte array is accepted, the form get_Format produces; its first dimension gives the
    // length.
    if (bytes.vt != (VT_ARRAY | VT_UI1) || bytes.parray == NULL)
    {
        VariantClear(&bytes);
        return E_INVALIDARG;
    }
    void* data = NULL;
    hr = SafeArrayAccessData(bytes.parray, &data);
    if (SUCCEEDED(hr))
    {
        type.SetFormatType(&formatType);
        const ULONG length = bytes.parray->rgsabound[0].cElements;
        if (length != 0 && !type.SetFormat(static_cast<BYTE*>(data), length))
        {
            hr = E_OUTOFMEMORY;
        }
        SafeArrayUnaccessData(bytes.parray);
    }
    // Frees the array, so it has to come after the copy and after the access lock is given up.
    VariantClear(&bytes);
    return hr;
}

// GUID_NULL in the request stands for any value: video with a null subtype matches RGB24 video as
// well as a coded one, but no sound. The format blocks are not compared.
bool CMediaTypeObject::Matches(const CMediaType& request, const CMediaType& type)
{
    if (*request.Type() != GUID_NULL && *request.Type() != *type.Type())
    {
        return false;
    }
    return *request.Subtype() == GUID_NULL || *request.Subtype() == *type.Subtype();
}
