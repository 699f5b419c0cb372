// One (id, text) pair handed to a string depository when it is built.
#pragma once

#include "CString.h"

class CVxStringDepositoryEntry
{
public:
    CVxStringDepositoryEntry(int id, const char* text) : m_id(id), m_text(text) {}
    virtual ~CVxStringDepositoryEntry() = default;
    CVxStringDepositoryEntry(const CVxStringDepositoryEntry&) = default;
    CVxStringDepositoryEntry& operator=(const CVxStringDepositoryEntry&) = default;

    int m_id;
    CString m_text;
};
