// A reference count that does not count: the object's life is its owner's,
// and AddRef and Release both answer 1.
#pragma once

#include "KfwTypes.h"

namespace stingray {
namespace foundation {
template <class Base>
class CNoRefCountImpl : public Base
{
public:
    template <class... Args>
    explicit CNoRefCountImpl(Args&&... args) : Base(static_cast<Args&&>(args)...)
    {
    }

    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
};
} // namespace foundation
} // namespace stingray
