// Something that tells its observers of its changes.
#pragma once

#include "IQueryGuid.h"
#include "IRefCount.h"

namespace stingray {
namespace foundation {
class IObserver;
class IMessage;

class ISubject : public IQueryGuid, public IRefCount
{
public:
    virtual void AddObserver(IObserver* observer) = 0;
    virtual void RemoveObserver(IObserver* observer) = 0;
    // Tells every observer except sender (null tells all) of the message.
    virtual void UpdateAllObservers(IObserver* sender, IMessage* message) = 0;
};
} // namespace foundation
} // namespace stingray
