// The common part of the join dialog's compressor lists: the list of choices, the reference count
// and the pointer back to the join target, which owns its proxies and clears that pointer when it
// goes; a proxy still held elsewhere then raises CVxException with an empty text wherever it would
// need the target.
#pragma once

#include "CRefCountImpl.h"
#include "CVxEnumeration.h"
#include "CVxException.h"
#include "CVxObserverDispatcher.h"
#include "FoundationGuids.h"
#include "IVxOptionsProxy.h"
#include "SmartPtr.h"

class CMMMediaTarget;

template <class T>
class CMMOptionsProxy : public stingray::foundation::CRefCountImpl<IVxOptionsProxy<T>>, public CVxObserverDispatcher
{
    typedef stingray::foundation::CRefCountImpl<IVxOptionsProxy<T>> Counted;

public:
    ULONG AddRef() override { return Counted::AddRef(); }
    ULONG Release() override { return Counted::Release(); }
    // Answers the observer identifier with the observer part, the one the target lists.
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

    // Called by the target when it goes.
    void DetachTarget() { m_pTarget = nullptr; }

protected:
    explicit CMMOptionsProxy(CMMMediaTarget* pTarget) : m_pTarget(pTarget), m_choices(new CVxEnumeration<T>()) {}

    CMMMediaTarget& Target() const
    {
        if (!m_pTarget)
        {
            throw CVxException("");
        }
        return *m_pTarget;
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
    CMMMediaTarget* m_pTarget;
    SmartPtr<CVxEnumeration<T>> m_choices;
};
