// An owning COM interface pointer: releases its reference when it goes or is reset.
#pragma once

#include <windows.h>

template <class T>
class ComPtr
{
public:
    ComPtr() : m_p(NULL) {}
    // Takes a new reference to `p`.
    explicit ComPtr(T* p) : m_p(p)
    {
        if (m_p != NULL)
        {
            m_p->AddRef();
        }
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
    ComPtr(ComPtr&& other) noexcept : m_p(other.m_p) { other.m_p = NULL; }
    ~ComPtr() { Reset(); }
    ComPtr& operator=(const ComPtr& other)
    {
        ComPtr copy(other);
        Swap(copy);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        Swap(other);
        other.Reset();
        return *this;
    }

    void Reset()
    {
        T* p = m_p;
        m_p = NULL;
        if (p != NULL)
        {
            p->Release();
        }
    }
    void Swap(ComPtr& other) noexcept
    {
        T* p = m_p;
        m_p = other.m_p;
        other.m_p = p;
    }
    // The address to receive a new reference; what was held is released first.
    T** Receive()
    {
        Reset();
        return &m_p;
    }
    // Hands the reference to the caller.
    T* Detach()
    {
        T* p = m_p;
        m_p = NULL;
        return p;
    }
    // Hands out an added reference.
    HRESULT CopyTo(T** pp) const
    {
        if (pp == NULL)
        {
            return E_POINTER;
        }
        *pp = m_p;
        if (m_p != NULL)
        {
            m_p->AddRef();
        }
        return S_OK;
    }
    template <class Q>
    HRESULT As(REFIID iid, ComPtr<Q>& out) const
    {
        if (m_p == NULL)
        {
            return E_POINTER;
        }
        return m_p->QueryInterface(iid, reinterpret_cast<void**>(out.Receive()));
    }

    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    explicit operator bool() const { return m_p != NULL; }

private:
    T* m_p;
};
