// A wide string handed to or received from the play control, freed when it goes. The player
// keeps its texts in the ANSI code page; the control speaks BSTR.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "CString.h"

class PlayerBstr
{
public:
    PlayerBstr() = default;
    // The text as a wide string; lack of memory is the framework's memory exception.
    explicit PlayerBstr(const CString& text);
    PlayerBstr(const PlayerBstr&) = delete;
    PlayerBstr& operator=(const PlayerBstr&) = delete;
    ~PlayerBstr();

    BSTR Get() const { return m_bstr; }
    // The address that receives a string from the control; what was held is freed first.
    BSTR* Receive();
    // The held text in the ANSI code page ("" when none).
    CString ToString() const;

private:
    BSTR m_bstr = nullptr;
};
