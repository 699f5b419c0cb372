/*
 * Moves CF_TEXT between the clipboard and the program. Both functions close the clipboard on every
 * path after a successful open, since other programs cannot open it until then.
 */
#include "VxClipboardText.h"

#include <cstring>

BOOL VxGetClipboardText(HWND hOwner, CString& text)
{
    // Emptied first, so a failed read does not leave the caller's old text behind.
    text.Empty();
    if (!::OpenClipboard(hOwner))
        return FALSE;
    BOOL found = FALSE;
    // The handle stays the clipboard's property, so it is unlocked but not freed.
    if (HANDLE data = ::GetClipboardData(CF_TEXT))
    {
        if (const char* chars = static_cast<const char*>(::GlobalLock(data)))
        {
            text = chars;
            found = TRUE;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return found;
}

BOOL VxSetClipboardText(HWND hOwner, const char* text)
{
    if (!::OpenClipboard(hOwner))
        return FALSE;
    ::EmptyClipboard();
    size_t size = std::strlen(text) + 1;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    BOOL done = FALSE;
    if (memory)
    {
        std::memcpy(::GlobalLock(memory), text, size);
        ::GlobalUnlock(memory);
        done = ::SetClipboardData(CF_TEXT, memory) != nullptr;
        // A successful SetClipboardData hands the memory to the system; it is freed here only when
        // that call fails.
        if (!done)
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
    return done;
}
