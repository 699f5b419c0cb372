/*
 * Converts between ANSI text and an owned BSTR, measuring the length first and converting second
 * in both directions.
 */
#include "CVxBstr.h"

#include "CMemoryException.h"

CVxBstr::CVxBstr(const CString& text)
{
    const int length = text.GetLength();
    // MultiByteToWideChar fails on a zero length, so empty text skips it and becomes an empty,
    // non-null BSTR.
    const int wideLength = length == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, text, length, NULL, 0);
    m_bstr = SysAllocStringLen(NULL, static_cast<UINT>(wideLength));
    if (m_bstr == NULL)
    {
        AfxThrowMemoryException();
    }
    if (wideLength > 0)
    {
        MultiByteToWideChar(CP_ACP, 0, text, length, m_bstr, wideLength);
    }
}

CVxBstr::~CVxBstr()
{
    SysFreeString(m_bstr);
}

BSTR* CVxBstr::Receive()
{
    SysFreeString(m_bstr);
    m_bstr = NULL;
    return &m_bstr;
}

CString CVxBstr::ToString() const
{
    // A null BSTR has length 0 too.
    const int wideLength = static_cast<int>(SysStringLen(m_bstr));
    if (wideLength == 0)
    {
        return CString();
    }
    const int length = WideCharToMultiByte(CP_ACP, 0, m_bstr, wideLength, NULL, 0, NULL, NULL);
    CString text;
    LPTSTR buffer = text.GetBuffer(length);
    WideCharToMultiByte(CP_ACP, 0, m_bstr, wideLength, buffer, length, NULL, NULL);
    // The length is passed because a conversion with an explicit length writes no terminator.
    text.ReleaseBuffer(length);
    return text;
}
