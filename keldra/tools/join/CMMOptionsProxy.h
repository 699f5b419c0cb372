// The common part of the join dialog's compressor lists: an options proxy the join target owns;
// the target clears the proxies' pointer back to it when it goes.
#pragma once

#include "CVxOwnedOptionsProxy.h"

class CMMMediaTarget;

template <class T>
class CMMOptionsProxy : public CVxOwnedOptionsProxy<T, CMMMediaTarget>
{
public:
    // Called by the target when it goes.
    void DetachTarget() { this->ForgetOwner(); }

protected:
    explicit CMMOptionsProxy(CMMMediaTarget* pTarget) : CVxOwnedOptionsProxy<T, CMMMediaTarget>(pTarget) {}

    CMMMediaTarget& Target() const { return this->GetOwner(); }
};
