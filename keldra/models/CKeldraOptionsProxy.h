// The common part of the capture options proxies: an options proxy the source model owns, with
// the observer dispatch through each proxy's own map (a matching message refreshes the list).
#pragma once

#include "CVxOwnedOptionsProxy.h"

class CKeldraSourceModel;

template <class T>
class CKeldraOptionsProxy : public CVxOwnedOptionsProxy<T, CKeldraSourceModel>
{
public:
    // The handler of every row of the proxies' observer maps: the message itself is not read.
    void OnRefreshMessage(stingray::foundation::ISubject*, stingray::foundation::IMessage*) { this->Refresh(); }
    // Called by the source model when it goes.
    void DetachModel() { this->ForgetOwner(); }

protected:
    explicit CKeldraOptionsProxy(CKeldraSourceModel* pModel) : CVxOwnedOptionsProxy<T, CKeldraSourceModel>(pModel) {}

    CKeldraSourceModel& Model() const { return this->GetOwner(); }

    // The entry of the value `current` reads from the model; -1 when the model cannot tell.
    template <class Current>
    int SelectedIndex(Current current) const
    {
        try
        {
            return this->IndexOfValue(current());
        }
        catch (const CVxException&)
        {
            return -1;
        }
    }
};

// A row of a proxy's observer map: the message refreshes the proxy's list.
#define KELDRA_PROXY_REFRESH_ENTRY(typeId, valueType)                                                                  \
    VX_OBSERVER_ENTRY(typeId, CKeldraOptionsProxy<valueType>, OnRefreshMessage)
