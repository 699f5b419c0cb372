// A string key compared without regard to letter case; it hashes the
// lower-cased text with the framework's string hash, so equal keys hash alike.
#pragma once

#include "CObject.h"
#include "CString.h"

class CVxStringMapKey : public CObject
{
public:
    CVxStringMapKey() = default;
    CVxStringMapKey(const CString& text) : m_text(text) {}
    CVxStringMapKey(LPCTSTR text) : m_text(text) {}

    const CString& GetText() const { return m_text; }
    bool operator==(const CVxStringMapKey& other) const { return m_text.CompareNoCase(other.m_text) == 0; }

private:
    CString m_text;
};

UINT HashKey(const CVxStringMapKey& key);
