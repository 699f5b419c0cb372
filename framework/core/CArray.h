// The framework's growable array of values.
#pragma once

#include <vector>

#include "CObject.h"
#include "KfwTypes.h"

// Wraps std::vector with signed indexes. Element access goes through at(), so a negative index,
// which becomes a huge size_t, throws std::out_of_range just like one past the end. Growing can
// move the elements and invalidate references and GetData pointers.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject
{
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    // Gives -1 for an empty array.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // Elements added by growing are value-initialized; a negative size empties the array.
    void SetSize(INT_PTR newSize) { m_items.resize(static_cast<size_t>(newSize < 0 ? 0 : newSize)); }
    void RemoveAll() { m_items.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return m_items.at(static_cast<size_t>(index)); }
    TYPE& ElementAt(INT_PTR index) { return m_items.at(static_cast<size_t>(index)); }
    void SetAt(INT_PTR index, ARG_TYPE value) { m_items.at(static_cast<size_t>(index)) = value; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE* GetData() const { return m_items.data(); }
    TYPE* GetData() { return m_items.data(); }

    // Fills a gap before the new element: index 5 in an array of 2 makes the size 6, with
    // value-initialized elements at 2 to 4.
    void SetAtGrow(INT_PTR index, ARG_TYPE value)
    {
        if (index >= GetSize())
            SetSize(index + 1);
        SetAt(index, value);
    }
    INT_PTR Add(ARG_TYPE value)
    {
        m_items.push_back(value);
        return GetSize() - 1;
    }
    // Returns the index where the appended elements begin.
    INT_PTR Append(const CArray& other)
    {
        INT_PTR first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }
    void Copy(const CArray& other)
    {
        if (this != &other)
            m_items = other.m_items;
    }
    void InsertAt(INT_PTR index, ARG_TYPE value, INT_PTR count = 1)
    {
        // An index beyond the end first pads the array up to it.
        if (index > GetSize())
            SetSize(index);
        m_items.insert(m_items.begin() + index, static_cast<size_t>(count), value);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        // A range that does not fit entirely is ignored, not shortened: index 3 with count 3 in an
        // array of 5 removes nothing.
        if (index < 0 || count <= 0 || index + count > GetSize())
            return;
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

private:
    std::vector<TYPE> m_items;
};
