// A class's name and its creator, so that the framework can make an object of a class the
// program names (a frame's client view). A class declares it with DECLARE_DYNCREATE(class) in
// its body and defines it with IMPLEMENT_DYNCREATE(class); RUNTIME_CLASS(class) is its address.
#pragma once

#include "CObject.h"

struct CRuntimeClass
{
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();

    // A new object of the class, owned by the caller.
    CObject* CreateObject() const { return m_pfnCreateObject(); }
};

#define DECLARE_DYNCREATE(theClass)                                                                                    \
public:                                                                                                                \
    static const CRuntimeClass class##theClass;                                                                        \
    static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(theClass)                                                                                  \
    CObject* theClass::CreateObject()                                                                                  \
    {                                                                                                                  \
        return new theClass;                                                                                           \
    }                                                                                                                  \
    const CRuntimeClass theClass::class##theClass = {#theClass, &theClass::CreateObject};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)
