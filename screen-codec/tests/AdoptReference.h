// Holds the reference a test filter's Create (or another maker) handed out, without adding one.
#pragma once

#include "ComPtr.h"

template <class T>
ComPtr<T> AdoptReference(T* p)
{
    ComPtr<T> held;
    *held.Receive() = p;
    return held;
}
