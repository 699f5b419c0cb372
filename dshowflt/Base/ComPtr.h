// An owning COM interface pointer: the reference holder (RefPtr) with what only COM has, an added
// reference handed out through an out parameter and a query for another interface.
#pragma once

#include "RefPtr.h"

#include <windows.h>

template <class T>
class ComPtr : public RefPtr<T>
{
public:
    ComPtr() = default;
    // Takes a new reference to `p`.
    explicit ComPtr(T* p) : RefPtr<T>(p) {}
    // The same reference, held by a holder that code without COM's extras handed over.
    ComPtr(const RefPtr<T>& other) : RefPtr<T>(other) {}
    ComPtr(RefPtr<T>&& other) noexcept : RefPtr<T>(static_cast<RefPtr<T>&&>(other)) {}

    // Hands out an added reference.
    HRESULT CopyTo(T** pp) const
    {
        if (pp == NULL)
        {
            return E_POINTER;
        }
        *pp = this->Get();
        if (*pp != NULL)
        {
            (*pp)->AddRef();
        }
        return S_OK;
    }
    template <class Q>
    HRESULT As(REFIID iid, RefPtr<Q>& out) const
    {
        if (!*this)
        {
            return E_POINTER;
        }
        return this->Get()->QueryInterface(iid, reinterpret_cast<void**>(out.Receive()));
    }
};
