// A message that a subject broadcasts to its observers; its type id tells
// observers what happened.
#pragma once

#include "CString.h"
#include "IQueryGuid.h"
#include "IRefCount.h"

namespace stingray {
namespace foundation {
class IMessage : public IQueryGuid, public IRefCount
{
public:
    virtual unsigned int GetTypeID() const = 0;
    // Diagnostic dump of the message into text.
    virtual void Sprint(CString& text) = 0;
};
} // namespace foundation
} // namespace stingray
