// The common part of the options proxies: the list of choices, the reference count, the observer
// dispatch through each proxy's own map (a matching message refreshes the list) and the pointer
// back to the source model. The model holds its proxies and clears that pointer when it goes; a
// proxy a dialog still holds then raises CVxException with an empty text wherever it would need
// the model, instead of reading freed memory.
#pragma once

#include "CRefCountImpl.h"
#include "CVxEnumeration.h"
#include "CVxException.h"
#include "CVxObserverDispatcher.h"
#include "FoundationGuids.h"
#include "IVxOptionsProxy.h"
#include "SmartPtr.h"

class CKeldraSourceModel;

template <class T>
class CKeldraOptionsProxy : public stingray::foundation::CRefCountImpl<IVxOptionsProxy<T>>, public CVxObserverDispatcher
{
    typedef stingray::foundation::CRefCountImpl<IVxOptionsProxy<T>> Counted;

public:
    // One count for both the proxy and its observer part.
    ULONG AddRef() override { return Counted::AddRef(); }
    ULONG Release() override { return Counted::Release(); }
    // Answers the observer identifier with the observer part, the one the model lists.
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

    // The handler of every row of the proxies' observer maps: the message itself is not read.
    void OnRefreshMessage(stingray::foundation::ISubject*, stingray::foundation::IMessage*) { this->Refresh(); }
    // Called by the source model when it goes.
    void DetachModel() { m_pModel = nullptr; }

protected:
    explicit CKeldraOptionsProxy(CKeldraSourceModel* pModel) : m_pModel(pModel), m_choices(new CVxEnumeration<T>()) {}

    CKeldraSourceModel& Model() const
    {
        if (!m_pModel)
        {
            throw CVxException("");
        }
        return *m_pModel;
    }

    // The first entry holding the value (texts compared exactly), or -1.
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

    // The entry of the value `current` reads from the model; -1 when the model cannot tell.
    template <class Current>
    int SelectedIndex(Current current) const
    {
        try
        {
            return IndexOfValue(current());
        }
        catch (const CVxException&)
        {
            return -1;
        }
    }

private:
    CKeldraSourceModel* m_pModel;
    SmartPtr<CVxEnumeration<T>> m_choices;
};

// A row of a proxy's observer map: the message refreshes the proxy's list.
#define KELDRA_PROXY_REFRESH_ENTRY(typeId, valueType)                                                                  \
    VX_OBSERVER_ENTRY(typeId, CKeldraOptionsProxy<valueType>, OnRefreshMessage)
