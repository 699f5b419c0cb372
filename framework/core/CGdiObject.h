// Owner of one GDI object handle; the handle is deleted with the object
// unless it was detached first.
#pragma once

#include "CObject.h"
#include "KfwTypes.h"

class CGdiObject : public CObject
{
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() override { DeleteObject(); }

    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    int GetObject(int count, void* buffer) const;

    HGDIOBJ m_hObject = nullptr;
};
