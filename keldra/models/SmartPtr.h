// An owning pointer to a reference-counted model object: holds one reference and gives it back
// when it goes or is reset. Models are counted by AddRef/Release like COM objects, but are not
// COM objects, so this pointer needs no platform header.
#pragma once

template <class T>
class SmartPtr
{
public:
    SmartPtr() : m_p(nullptr) {}
    // Takes a new reference to `p`.
    explicit SmartPtr(T* p) : m_p(p)
    {
        if (m_p != nullptr)
        {
            m_p->AddRef();
        }
    }
    SmartPtr(const SmartPtr& other) : SmartPtr(other.m_p) {}
    SmartPtr(SmartPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ~SmartPtr() { Reset(); }
    SmartPtr& operator=(const SmartPtr& other)
    {
        SmartPtr copy(other);
        Swap(copy);
        return *this;
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept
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
    void Swap(SmartPtr& other) noexcept
    {
        T* p = m_p;
        m_p = other.m_p;
        other.m_p = p;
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
