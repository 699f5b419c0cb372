/*
 * Implements the string operations on one std::string, m_text, which holds both the characters and
 * their length. Mid, Left and Right share the clamping in Mid, and the printf-style calls end in
 * FormatV. Searches return an int position, or -1 for no match, while the editing calls change
 * m_text in place. Null text arguments, format strings aside, count as empty or as nothing to do.
 * GetBuffer and ReleaseBuffer work as a pair: between them the length may include padding NULs.
 */
#include "CString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
const char kWhiteSpace[] = " \t\n\v\f\r";

// Limits value to 0..length, both ends included, so the result works as a count or as an insertion
// point just past the last character.
int ClampIndex(int value, int length)
{
    return value < 0 ? 0 : (value > length ? length : value);
}

char LowerAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

char UpperAscii(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}
} // namespace

CString::CString(LPCTSTR text) : m_text(text ? text : "")
{
}

// Copies exactly length characters, embedded NULs included, so text must have that many readable;
// null text or a length of 0 or less gives an empty string.
CString::CString(LPCTSTR text, int length)
{
    if (text && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(LPCTSTR text)
{
    if (!text)
        m_text.clear();
    else
        m_text.assign(text); // safe when text points into m_text
    return *this;
}

CString& CString::operator=(char ch)
{
    m_text.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    return (index >= 0 && index < GetLength()) ? m_text[static_cast<size_t>(index)] : '\0';
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_text[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCTSTR text)
{
    if (text)
        m_text += std::string(text);
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_text += ch;
    return *this;
}

int CString::Compare(LPCTSTR text) const
{
    int result = std::strcmp(m_text.c_str(), text ? text : "");
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCTSTR text) const
{
    const char* a = m_text.c_str();
    const char* b = text ? text : "";
    for (;; ++a, ++b)
    {
        // Comparing as unsigned char puts bytes from 0x80 up after ASCII, whether or not plain
        // char is signed.
        unsigned char ca = static_cast<unsigned char>(LowerAscii(*a));
        unsigned char cb = static_cast<unsigned char>(LowerAscii(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    int length = GetLength();
    first = ClampIndex(first, length);
    // The count is limited to what follows first: on "hello", Mid(3, 10) gives first 3 and count
    // 2, so "lo". A negative first becomes 0 without shortening count, so Mid(-2, 3) gives "hel".
    count = ClampIndex(count, length - first);
    return CString(m_text.c_str() + first, count);
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    int length = GetLength();
    count = ClampIndex(count, length);
    return Mid(length - count, count);
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    size_t pos = m_text.find(ch, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCTSTR sub, int start) const
{
    // Here start may equal the length, unlike in the character search, so an empty sub is found at
    // the very end.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t pos = m_text.find(sub, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    size_t pos = m_text.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(LPCTSTR charSet) const
{
    if (!charSet)
        return -1;
    size_t pos = m_text.find_first_of(charSet);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString& CString::MakeUpper()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), UpperAscii);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), LowerAscii);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

CString& CString::TrimLeft()
{
    return TrimLeft(kWhiteSpace);
}

CString& CString::TrimRight()
{
    return TrimRight(kWhiteSpace);
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft(LPCTSTR targets)
{
    // With null or empty targets the search stops at the first character, so nothing is removed;
    // when the text holds nothing but targets, npos makes erase clear it.
    size_t pos = m_text.find_first_not_of(targets ? targets : "");
    m_text.erase(0, pos == std::string::npos ? m_text.size() : pos);
    return *this;
}

CString& CString::TrimRight(LPCTSTR targets)
{
    size_t pos = m_text.find_last_not_of(targets ? targets : "");
    m_text.erase(pos == std::string::npos ? 0 : pos + 1);
    return *this;
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    for (char& ch : m_text)
    {
        if (ch == oldCh)
        {
            ch = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCTSTR oldText, LPCTSTR newText)
{
    if (!oldText || !*oldText)
        return 0;
    // Copies are taken because both arguments may point into m_text, which the loop rewrites.
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    int count = 0;
    size_t pos = 0;
    while ((pos = m_text.find(from, pos)) != std::string::npos)
    {
        m_text.replace(pos, from.size(), to);
        // Stepping over the inserted text keeps it from being searched again, so replacing "a"
        // with "aa" comes to an end. Removing "ab" from "aabb" leaves "ab" and a count of 1.
        pos += to.size();
        ++count;
    }
    return count;
}

int CString::Remove(char ch)
{
    size_t before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, LPCTSTR text)
{
    if (text)
        m_text.insert(static_cast<size_t>(ClampIndex(index, GetLength())), std::string(text));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    int length = GetLength();
    // The count is cut to the characters from index on: Delete(3, 10) on "hello" erases 2 and
    // returns 3.
    if (index >= 0 && index < length && count > 0)
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(ClampIndex(count, length - index)));
    return GetLength();
}

void CString::Format(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR format, va_list args)
{
    va_list measure;
    // vsnprintf uses up the list it is given, so the measuring pass runs on a copy and leaves args
    // for the writing pass.
    va_copy(measure, args);
    int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative value reports a formatting error and 0 an empty result; both leave the string
    // empty.
    if (needed <= 0)
    {
        m_text.clear();
        return;
    }
    // One byte more than measured holds the terminator: "%d" with 1234 needs 4, so 5 are
    // allocated. Writing to a separate buffer lets the arguments point into m_text.
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    m_text.assign(buffer.data(), static_cast<size_t>(needed));
}

void CString::AppendFormat(LPCTSTR format, ...)
{
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    m_text += tail.m_text;
}

LPTSTR CString::GetBuffer(int minLength)
{
    // Growing pads with NULs, so GetBuffer(10) on "abc" makes the length 10 until ReleaseBuffer
    // cuts it back.
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return &m_text[0];
}

LPTSTR CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<size_t>(length < 0 ? 0 : length));
    return &m_text[0];
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_text.c_str()));
    // The clamp lets this shorten the text but not lengthen it.
    m_text.resize(static_cast<size_t>(ClampIndex(newLength, GetLength())));
}

CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, LPCTSTR b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(LPCTSTR a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(char a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

bool operator==(const CString& a, const CString& b)
{
    // Compare stops at the first NUL, so the length test also tells apart texts that differ in
    // length after an embedded NUL.
    return a.GetLength() == b.GetLength() && a.Compare(b) == 0;
}

bool operator==(const CString& a, LPCTSTR b)
{
    return a.Compare(b) == 0;
}

bool operator==(LPCTSTR a, const CString& b)
{
    return b.Compare(a) == 0;
}

bool operator!=(const CString& a, const CString& b)
{
    return !(a == b);
}

bool operator!=(const CString& a, LPCTSTR b)
{
    return !(a == b);
}

bool operator!=(LPCTSTR a, const CString& b)
{
    return !(a == b);
}

bool operator<(const CString& a, const CString& b)
{
    return a.Compare(b) < 0;
}
