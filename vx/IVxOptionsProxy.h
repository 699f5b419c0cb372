// The adapter between one choice of a dialog and the model that holds it: the list of possible
// values with their texts, which of them the model holds now, and writing one into the model.
// A proxy observes the source model and refreshes its list on the messages that change it.
#pragma once

#include "IObserver.h"
#include "IVxEnumeration.h"

template <class T>
class IVxOptionsProxy : public stingray::foundation::IObserver
{
public:
    virtual IVxEnumeration<T>& GetEnumeration() = 0;
    // Writes entry index's value into the model.
    virtual void Select(int index) = 0;
    // The entry of the model's current value; -1 when none is, or the model cannot tell.
    virtual int GetSelected() = 0;
    // Fills the list from the model.
    virtual void Refresh() = 0;
};
