// Reference counting over an interface: the count starts at 0 and the
// release that brings it from 1 to 0 deletes the object.
#pragma once

#include "KfwTypes.h"

namespace stingray {
namespace foundation {
template <class Base>
class CRefCountImpl : public Base
{
public:
    template <class... Args>
    explicit CRefCountImpl(Args&&... args) : Base(static_cast<Args&&>(args)...)
    {
    }

    ULONG AddRef() override { return ++m_refCount; }
    ULONG Release() override
    {
        if (m_refCount == 0)
            return 0;
        ULONG count = --m_refCount;
        if (count == 0)
            delete this;
        return count;
    }
    ULONG GetRefCount() const { return m_refCount; }

private:
    ULONG m_refCount = 0;
};
} // namespace foundation
} // namespace stingray
