// Reference counting: each returns the count after the change.
#pragma once

#include "KfwTypes.h"

namespace stingray {
namespace foundation {
class IRefCount
{
public:
    virtual ~IRefCount() = default;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};
} // namespace foundation
} // namespace stingray
