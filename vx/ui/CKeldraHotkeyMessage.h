// Broadcast by the hot-key window for each global hot key pressed.
#pragma once

#include "CVxMessage.h"

extern const unsigned int HotkeyMessageId;

class CKeldraHotkeyMessage : public CVxMessage
{
public:
    explicit CKeldraHotkeyMessage(int hotKeyId) : CVxMessage(HotkeyMessageId), m_hotKeyId(hotKeyId) {}
    // The id with which the hot key was registered (the WM_HOTKEY wParam).
    int GetHotKeyId() const { return m_hotKeyId; }

private:
    int m_hotKeyId;
};
