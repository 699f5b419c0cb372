// A COM interface pointer that releases its reference when it goes.
#pragma once

#include <windows.h>

template <class T>
class ComRef
{
public:
    ComRef() : m_p(NULL) {}
    ~ComRef() { Reset(); }
    // A copy would release the same reference twice.
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    void Reset()
    {
        if (m_p != NULL)
        {
            m_p->Release();
            m_p = NULL;
        }
    }
    // Meant for out parameters: the held reference is released first, so the callee's write cannot
    // leak it. Taking the address therefore empties the holder.
    T** operator&()
    {
        Reset();
        return &m_p;
    }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    explicit operator bool() const { return m_p != NULL; }

    template <class Q>
    HRESULT As(REFIID iid, ComRef<Q>& out) const
    {
        // &out is ComRef's own operator, so whatever out held is gone even when the query fails.
        return m_p != NULL ? m_p->QueryInterface(iid, reinterpret_cast<void**>(&out)) : E_POINTER;
    }

private:
    T* m_p;
};
