// Creation of the toolkit's own COM objects (CUnknown-based, reference count 0 when built):
// the object comes back holding one reference for the caller.
#pragma once

#include <streams.h>

#include <new>
#include <string>

template <class T, class... Args>
T* NewComObject(Args&&... args)
{
    T* p = new (std::nothrow) T(static_cast<Args&&>(args)...);
    if (p != NULL)
    {
        p->NonDelegatingAddRef();
    }
    return p;
}

// Copies a wide string into a new BSTR for an out-parameter.
inline HRESULT CopyToBstr(const std::wstring& text, BSTR* pOut)
{
    if (pOut == NULL)
    {
        return E_POINTER;
    }
    *pOut = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
    return *pOut != NULL ? S_OK : E_OUTOFMEMORY;
}
