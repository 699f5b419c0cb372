/*
 * Converts between ANSI text and a BSTR owned by the object, each time measuring the converted
 * length first and then filling a buffer of that size.
 */
#include "PlayerBstr.h"

#include "CMemoryException.h"

PlayerBstr::PlayerBstr(const CString& text)
{
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
    // SysAllocStringLen adds the terminating null itself, so the length counts characters only.
    m_bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (m_bstr == nullptr)
        AfxThrowMemoryException();
    ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), m_bstr, length);
}

PlayerBstr::~PlayerBstr()
{
    ::SysFreeString(m_bstr);
}

BSTR* PlayerBstr::Receive()
{
    ::SysFreeString(m_bstr);
    // Cleared so that a call which stores nothing leaves no freed pointer for the destructor.
    m_bstr = nullptr;
    return &m_bstr;
}

CString PlayerBstr::ToString() const
{
    CString text;
    if (m_bstr == nullptr)
        return text;
    const int wide = static_cast<int>(::SysStringLen(m_bstr));
    const int length = ::WideCharToMultiByte(CP_ACP, 0, m_bstr, wide, nullptr, 0, nullptr, nullptr);
    ::WideCharToMultiByte(CP_ACP, 0, m_bstr, wide, text.GetBuffer(length), length, nullptr, nullptr);
    text.ReleaseBuffer(length);
    return text;
}
