// Root of the program's exceptions: a message text, possibly empty. Thrown by
// value and caught by reference; copying never throws (a text that cannot be
// copied is left empty, or unchanged on assignment).
#pragma once

#include "CString.h"

class CVxException
{
public:
    explicit CVxException(const char* text);
    CVxException(const CVxException& other) noexcept;
    CVxException& operator=(const CVxException& other) noexcept;
    virtual ~CVxException();

    virtual const char* GetText() const;

private:
    CString m_text;
};
