// A parent window for control tests: it records what its children tell it (WM_NOTIFY codes,
// WM_COMMAND notifications and scroll codes), in order.
#pragma once

#include <string>
#include <vector>

#include "CWnd.h"

class RecordingParent : public CWnd
{
public:
    struct Event
    {
        UINT message;
        UINT id;
        UINT code;
        int value; // the value after the NMHDR of a value notification, or the scroll position
    };
    std::vector<Event> events;
    // Called on each WM_NOTIFY before it is recorded (to answer it, e.g. set a tip text).
    void (*onNotify)(RecordingParent* parent, NMHDR* header) = nullptr;
    void* context = nullptr;

    BOOL CreateTop(int width = 400, int height = 300);
    std::vector<UINT> Codes(UINT message = WM_NOTIFY) const;
    void Clear() { events.clear(); }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
