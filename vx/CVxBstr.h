// A wide string handed to or received from a COM object, freed when it goes. The program keeps
// its texts in the ANSI code page; the toolkit's controls speak BSTR.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "CString.h"

class CVxBstr
{
public:
    CVxBstr() = default;
    // The text as a wide string; lack of memory is the framework's memory exception.
    explicit CVxBstr(const CString& text);
    CVxBstr(const CVxBstr&) = delete;
    CVxBstr& operator=(const CVxBstr&) = delete;
    ~CVxBstr();

    BSTR Get() const { return m_bstr; }
    // The address that receives a string from a COM call; what was held is freed first.
    BSTR* Receive();
    // The held text in the ANSI code page ("" when none).
    CString ToString() const;

private:
    BSTR m_bstr = nullptr;
};
