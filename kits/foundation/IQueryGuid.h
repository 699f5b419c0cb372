// Interface query by GUID: the matching part of the object, or false.
#pragma once

#include "KfwTypes.h"

namespace stingray {
namespace foundation {
class IQueryGuid
{
public:
    virtual ~IQueryGuid() = default;
    // On a match stores the part of the object in *object and returns true;
    // otherwise stores null and returns false.
    virtual bool QueryGuid(REFGUID guid, void** object) = 0;
};
} // namespace foundation
} // namespace stingray
