// A counted list of choices: values of T, each with the text a dialog shows for it.
#pragma once

#include "CString.h"
#include "IRefCount.h"

template <class T>
class IVxEnumeration : public stingray::foundation::IRefCount
{
public:
    virtual void RemoveAll() = 0;
    virtual int GetCount() const = 0;
    // An index outside the list throws CVxException with an empty text.
    virtual T GetValue(int index) const = 0;
    virtual CString GetText(int index) const = 0;
    virtual void SetValue(int index, const T& value) = 0;
    virtual void SetText(int index, const CString& text) = 0;
    virtual void Add(const T& value, const CString& text) = 0;
    virtual void RemoveAt(int index) = 0;
};
