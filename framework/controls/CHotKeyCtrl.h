// A hot-key control ("msctls_hotkey32"): the key and modifiers (HOTKEYF_*) the user typed.
#pragma once

#include "CWnd.h"

class CHotKeyCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetHotKey(WORD wVirtualKeyCode, WORD wModifiers);
    // The key in the low byte, the modifiers in the high byte.
    DWORD GetHotKey() const;
    void GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const;
    // Combinations (HKCOMB_*) the control refuses and the modifiers it puts in their place.
    void SetRules(WORD wInvalidComb, WORD wModifiers);
};
