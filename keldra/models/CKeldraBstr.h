// A wide string handed to or received from the toolkit, freed when it goes. The models keep
// their texts in the program's ANSI code page; the toolkit speaks BSTR.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "CString.h"

class CKeldraBstr
{
public:
    CKeldraBstr();
    // The text as a wide string; lack of memory is the framework's memory exception.
    explicit CKeldraBstr(const CString& text);
    CKeldraBstr(const CKeldraBstr&) = delete;
    CKeldraBstr& operator=(const CKeldraBstr&) = delete;
    ~CKeldraBstr();

    BSTR Get() const { return m_bstr; }
    // The address that receives a string from the toolkit; what was held is freed first.
    BSTR* Receive();
    // The held text in the ANSI code page ("" when none).
    CString ToString() const;

private:
    BSTR m_bstr;
};
