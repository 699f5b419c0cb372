// What the recording models ask of the application object. The application implements it
// when it creates its models; a test hands in its own.
#pragma once

#include "CKeldraSpare.h"
#include "SmartPtr.h"

class IKeldraAppServices
{
public:
    // The spare capture control with a reference added; the first call creates it, and a
    // failed creation (CVxNoInterfaceException) is tried again on the next call.
    virtual void GetSpare(SmartPtr<CKeldraSpare>& spare) = 0;

protected:
    ~IKeldraAppServices() = default;
};
