// A subject that also observes (its sub-models, through its own map). Used
// through CRefCountImpl, which gives both parts one reference count.
#pragma once

#include "CVxObserverDispatcher.h"
#include "ISubjectImpl.h"

class CVxSubjectObserverImp : public stingray::foundation::ISubjectImpl, public CVxObserverDispatcher
{
public:
    // Answers the observer identifier with the observer part.
    bool QueryGuid(REFGUID guid, void** object) override;
};
