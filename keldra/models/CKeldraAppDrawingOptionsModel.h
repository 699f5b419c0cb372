// The drawing pad's options: the global hot key that starts drawing, the pen width and colour,
// the cursors the pad can show and the one chosen. Stored whole as the registry value "Drawing";
// no subject, it sends no messages.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "CArray.h"
#include "CRefCountImpl.h"
#include "IRefCount.h"
#include "IVxSerializable.h"

class CWnd;

class CKeldraAppDrawingOptionsModel : public stingray::foundation::CRefCountImpl<stingray::foundation::IRefCount>,
                                      public IVxSerializable
{
public:
    // Ctrl+Shift+D, a one-pixel black pen, the first cursor; the hot key's atom is added here.
    CKeldraAppDrawingOptionsModel();
    ~CKeldraAppDrawingOptionsModel() override;
    CKeldraAppDrawingOptionsModel(const CKeldraAppDrawingOptionsModel&) = delete;
    CKeldraAppDrawingOptionsModel& operator=(const CKeldraAppDrawingOptionsModel&) = delete;

    WORD GetStartDrawingHotkeyKey() const { return m_key; }
    WORD GetStartDrawingHotkeyModifiers() const { return m_modifiers; }
    // F12 is kept for the system's debugger whatever the modifiers: CVxException, nothing changes.
    void SetStartDrawingHotkey(WORD key, WORD modifiers);
    ATOM GetHotkeyId() const { return m_hotkeyId; }

    // The pen widths the Drawing page offers; a stored width outside them is brought inside.
    static const int kMinPenWidth = 1;
    static const int kMaxPenWidth = 50;

    int GetPenWidth() const { return m_penWidth; }
    void SetPenWidth(int width) { m_penWidth = width; }
    COLORREF GetPenColor() const { return m_penColor; }
    void SetPenColor(COLORREF color) { m_penColor = color; }
    int GetCursorIndex() const { return m_cursorIndex; }
    void SetCursorIndex(int index) { m_cursorIndex = index; }
    void AddCursorId(UINT resourceId) { m_cursorIds.Add(resourceId); }
    // Replaces the caller's list with the cursor ids, in order.
    void GetCursorIds(CArray<UINT>& ids) const;

    void SetHotkeyWnd(CWnd* window) { m_hotkeyWnd = window; }
    // On the remembered window; a key the system refuses throws CVxException with the joined
    // "failed to set" text.
    void RegisterHotkey();
    void UnregisterHotkey();

    // Key, modifiers, pen width, pen colour, cursor choice. A stored F12 throws before the
    // remaining fields are taken.
    void Serialize(CArchive& ar) override;

private:
    int m_penWidth = 1;
    COLORREF m_penColor = 0;
    WORD m_key = 'D';
    WORD m_modifiers = HOTKEYF_SHIFT | HOTKEYF_CONTROL;
    ATOM m_hotkeyId;
    CWnd* m_hotkeyWnd = nullptr;
    CArray<UINT> m_cursorIds;
    int m_cursorIndex = 0;
};
