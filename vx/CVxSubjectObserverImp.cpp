#include "CVxSubjectObserverImp.h"

#include "FoundationGuids.h"

// The cast selects the observer base, which lies at another address than the subject base.
bool CVxSubjectObserverImp::QueryGuid(REFGUID guid, void** object)
{
    bool match = guid == stingray::foundation::IID_IObserver;
    if (object)
        *object = match ? static_cast<CVxObserverDispatcher*>(this) : nullptr;
    return match;
}
