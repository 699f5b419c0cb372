// Observer base driven by a map: OnUpdate looks the message's type id up in
// the class's observer map and calls the first matching entry's handler.
#pragma once

#include "IMessage.h"
#include "IObserver.h"
#include "ISubject.h"
#include "KfwTypes.h"

class CVxObserverDispatcher;

// Calls a handler of the observing class on the object the map row reaches.
typedef void (*VXOBSERVERHANDLER)(CVxObserverDispatcher* target, stingray::foundation::ISubject* subject,
                                  stingray::foundation::IMessage* message);

template <class Observer, void (Observer::*Handler)(stingray::foundation::ISubject*, stingray::foundation::IMessage*)>
void VxCallObserverHandler(CVxObserverDispatcher* target, stingray::foundation::ISubject* subject,
                           stingray::foundation::IMessage* message)
{
    (static_cast<Observer*>(target)->*Handler)(subject, message);
}

// One row of an observer map. The map ends with a row whose type id pointer
// and handler are both null. The id is read through the pointer at dispatch
// time, so maps can be laid down before the ids are allocated.
struct VXOBSERVERMAPENTRY
{
    const unsigned int* pTypeId;
    DWORD dwReserved;
    VXOBSERVERHANDLER pfnHandler;
    // Added to the address of the dispatcher part to reach the dispatcher
    // part of the object whose member the handler is (0 for the observer itself).
    LONG nThisOffset;
};

// A row for a member handler of the observing class, which derives from
// CVxObserverDispatcher; usable for private handlers from inside the class.
#define VX_OBSERVER_ENTRY(typeId, theClass, handler)                                                                   \
    {                                                                                                                  \
        &(typeId), 0, &VxCallObserverHandler<theClass, &theClass::handler>, 0                                          \
    }
#define VX_OBSERVER_MAP_END                                                                                            \
    {                                                                                                                  \
        nullptr, 0, nullptr, 0                                                                                         \
    }

class CVxObserverDispatcher : public stingray::foundation::IObserver
{
public:
    // Ignores a null message, a class without a map and an id no row lists;
    // an exception from the handler goes on unchanged to the broadcaster.
    void OnUpdate(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message) override;
    virtual const VXOBSERVERMAPENTRY* GetObserverMap() const;
};
