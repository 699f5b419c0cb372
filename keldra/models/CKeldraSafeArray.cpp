/*
 * Holds one VARIANT through fill, access and release. Access locks the array and remembers its
 * pointer, so a non-null m_data means that exactly one unaccess is owed, which Release pays before
 * it clears the variant.
 */
#include "CKeldraSafeArray.h"

#include "VxHResult.h"

CKeldraSafeArray::CKeldraSafeArray() : m_data(nullptr)
{
    VariantInit(&m_variant);
}

CKeldraSafeArray::~CKeldraSafeArray()
{
    Release();
}

void CKeldraSafeArray::Release()
{
    if (m_data != nullptr)
    {
        // Must come before VariantClear, which cannot free an array that is still locked.
        SafeArrayUnaccessData(m_variant.parray);
        m_data = nullptr;
    }
    if (V_VT(&m_variant) != VT_EMPTY)
    {
        VariantClear(&m_variant);
    }
}

VARIANT* CKeldraSafeArray::Receive()
{
    Release();
    return &m_variant;
}

void CKeldraSafeArray::CopyFrom(const CKeldraSafeArray& other)
{
    Release();
    const HRESULT hr = VariantCopy(&m_variant, const_cast<VARIANT*>(&other.m_variant));
    if (FAILED(hr))
    {
        VariantInit(&m_variant);
        VxCheck(hr);
    }
}

SAFEARRAY* CKeldraSafeArray::Array() const
{
    const VARTYPE type = V_VT(&m_variant);
    // A by-reference variant holds a pointer to an array pointer, so V_ARRAY would read the wrong
    // member.
    return (type & VT_ARRAY) != 0 && (type & VT_BYREF) == 0 ? V_ARRAY(&m_variant) : nullptr;
}

const BYTE* CKeldraSafeArray::Access()
{
    if (m_data != nullptr)
    {
        return m_data;
    }
    SAFEARRAY* array = Array();
    void* data = nullptr;
    if (array == nullptr || FAILED(SafeArrayAccessData(array, &data)))
    {
        return nullptr;
    }
    m_data = static_cast<const BYTE*>(data);
    return m_data;
}

ULONG CKeldraSafeArray::GetByteCount() const
{
    SAFEARRAY* array = Array();
    if (array == nullptr || SafeArrayGetDim(array) != 1)
    {
        return 0;
    }
    // For example, 1000 elements of 2 bytes give 2000.
    return array->rgsabound[0].cElements * SafeArrayGetElemsize(array);
}
