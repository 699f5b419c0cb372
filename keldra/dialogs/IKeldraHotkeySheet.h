// What a page that edits a global hot key asks the sheet that hosts it: whether no other page of
// the sheet uses the same key.
#pragma once

#include <windows.h>

class CPropertyPage;

class IKeldraHotkeySheet
{
public:
    virtual BOOL IsHotkeyUnique(CPropertyPage* page, WORD key, WORD modifiers) = 0;

protected:
    ~IKeldraHotkeySheet() = default;
};
