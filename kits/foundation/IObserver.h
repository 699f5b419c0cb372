// Something told of a subject's changes.
#pragma once

#include "IQueryGuid.h"
#include "IRefCount.h"

namespace stingray {
namespace foundation {
class ISubject;
class IMessage;

class IObserver : public IQueryGuid, public IRefCount
{
public:
    virtual void OnUpdate(ISubject* subject, IMessage* message) = 0;
};
} // namespace foundation
} // namespace stingray
