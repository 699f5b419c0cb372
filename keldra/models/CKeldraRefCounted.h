// The reference-count base of the recording models: the count starts at 0, the creator adds
// the first reference, and the release that brings it to 0 deletes the object.
#pragma once

#include "KfwTypes.h"

class CKeldraRefCounted
{
public:
    CKeldraRefCounted() = default;
    CKeldraRefCounted(const CKeldraRefCounted&) = delete;
    CKeldraRefCounted& operator=(const CKeldraRefCounted&) = delete;

    ULONG AddRef() { return ++m_refCount; }
    ULONG Release()
    {
        ULONG count = --m_refCount;
        if (count == 0)
        {
            delete this;
        }
        return count;
    }

protected:
    virtual ~CKeldraRefCounted() = default;

private:
    ULONG m_refCount = 0;
};
