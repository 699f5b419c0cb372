// The list behind a choice: values and texts in two arrays of equal length. Counted like the
// framework's subjects: 0 after construction, deleted by the release that brings it to 0.
#pragma once

#include "CArray.h"
#include "CRefCountImpl.h"
#include "CVxException.h"
#include "IVxEnumeration.h"

template <class T>
class CVxEnumerationBase : public IVxEnumeration<T>
{
public:
    void RemoveAll() override
    {
        m_values.RemoveAll();
        m_texts.RemoveAll();
    }
    int GetCount() const override { return static_cast<int>(m_values.GetSize()); }
    T GetValue(int index) const override
    {
        CheckIndex(index);
        return m_values[index];
    }
    CString GetText(int index) const override
    {
        CheckIndex(index);
        return m_texts[index];
    }
    void SetValue(int index, const T& value) override
    {
        CheckIndex(index);
        m_values[index] = value;
    }
    void SetText(int index, const CString& text) override
    {
        CheckIndex(index);
        m_texts[index] = text;
    }
    void Add(const T& value, const CString& text) override
    {
        m_values.Add(value);
        m_texts.Add(text);
    }
    void RemoveAt(int index) override
    {
        m_values.RemoveAt(index);
        m_texts.RemoveAt(index);
    }

private:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= GetCount())
        {
            throw CVxException("");
        }
    }

    CArray<T, const T&> m_values;
    CArray<CString, const CString&> m_texts;
};

template <class T>
using CVxEnumeration = stingray::foundation::CRefCountImpl<CVxEnumerationBase<T>>;
