/*
 * Offers a message to the map rows in order and stops at the first row whose type id matches.
 */
#include "CVxObserverDispatcher.h"

void CVxObserverDispatcher::OnUpdate(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message)
{
    if (!message)
        return;
    const VXOBSERVERMAPENTRY* entry = GetObserverMap();
    if (!entry)
        return;
    // Only a row with both pointers null ends the map; a row lacking just its id is skipped.
    for (; entry->pTypeId || entry->pfnHandler; ++entry)
    {
        if (!entry->pTypeId || message->GetTypeID() != *entry->pTypeId)
            continue;
        // A matching row without a handler still ends the search, hiding later rows with the same
        // id.
        if (!entry->pfnHandler)
            return;
        CVxObserverDispatcher* target =
            reinterpret_cast<CVxObserverDispatcher*>(reinterpret_cast<char*>(this) + entry->nThisOffset);
        entry->pfnHandler(target, subject, message);
        return;
    }
}

const VXOBSERVERMAPENTRY* CVxObserverDispatcher::GetObserverMap() const
{
    return nullptr;
}
