// An owning pointer to an object counted by AddRef and Release (a COM interface or a counted
// model): holds one reference and gives it back when it goes or is reset. Names no platform type,
// so code with no platform header (a counted model, a portable test) may hold through it too.
#pragma once

template <class T>
class RefPtr
{
public:
    RefPtr() : m_p(nullptr) {}
    // Takes a new reference to `p`.
    explicit RefPtr(T* p) : m_p(p)
    {
        if (m_p != nullptr)
        {
            m_p->AddRef();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_p) {}
    RefPtr(RefPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ~RefPtr() { Reset(); }
    RefPtr& operator=(const RefPtr& other)
    {
        RefPtr copy(other);
        Swap(copy);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        Swap(other);
        other.Reset();
        return *this;
    }

    void Reset()
    {
        T* p = m_p;
        m_p = nullptr;
        if (p != nullptr)
        {
            p->Release();
        }
    }
    void Swap(RefPtr& other) noexcept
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
        m_p = nullptr;
        return p;
    }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p;
};
