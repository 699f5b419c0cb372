// What an options proxy owned by another object shares: the list of choices, one reference count
// for the proxy and its observer part, the observer dispatch through the proxy's own map, and the
// pointer back to the owner. The owner holds its proxies and clears that pointer when it goes; a
// proxy still held elsewhere (by a dialog, say) then raises CVxException with an empty text
// wherever it would need the owner, instead of reading freed memory.
#pragma once

#include "CRefCountImpl.h"
#include "CVxEnumeration.h"
#include "CVxException.h"
#include "CVxObserverDispatcher.h"
#include "FoundationGuids.h"
#include "IVxOptionsProxy.h"
#include "RefPtr.h"

template <class T, class Owner>
class CVxOwnedOptionsProxy : public stingray::foundation::CRefCountImpl<IVxOptionsProxy<T>>,
                             public CVxObserverDispatcher
{
    typedef stingray::foundation::CRefCountImpl<IVxOptionsProxy<T>> Counted;

public:
    ULONG AddRef() override { return Counted::AddRef(); }
    ULONG Release() override { return Counted::Release(); }
    // Answers the observer identifier with the observer part, the one the owner lists.
    bool QueryGuid(REFGUID guid, void** object) override
    {
        const bool match = guid == stingray::foundation::IID_IObserver;
        if (object)
        {
            *object = match ? static_cast<CVxObserverDispatcher*>(this) : nullptr;
        }
        return match;
    }
    void OnUpdate(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message) override
    {
        CVxObserverDispatcher::OnUpdate(subject, message);
    }
    IVxEnumeration<T>& GetEnumeration() override { return *m_choices; }

protected:
    explicit CVxOwnedOptionsProxy(Owner* pOwner) : m_pOwner(pOwner), m_choices(new CVxEnumeration<T>()) {}

    // Called by the owner when it goes.
    void ForgetOwner() { m_pOwner = nullptr; }

    Owner& GetOwner() const
    {
        if (!m_pOwner)
        {
            throw CVxException("");
        }
        return *m_pOwner;
    }

    // The first entry holding the value (compared exactly), or -1.
    int IndexOfValue(const T& value) const
    {
        for (int i = 0; i < m_choices->GetCount(); ++i)
        {
            if (m_choices->GetValue(i) == value)
            {
                return i;
            }
        }
        return -1;
    }

private:
    Owner* m_pOwner;
    RefPtr<CVxEnumeration<T>> m_choices;
};
