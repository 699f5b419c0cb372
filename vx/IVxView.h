// An observer bound to one model of type Model.
#pragma once

#include "CVxObserverDispatcher.h"

template <class Model>
class IVxView : public CVxObserverDispatcher
{
public:
    virtual void SetModel(Model* model) = 0;
    virtual Model* GetModel() const = 0;
    virtual BOOL HasModel() const = 0;
    virtual void OnModelChanged() = 0;
    virtual ~IVxView() = default;
};
