/*
 * Keeps the start-drawing hot key, the pen and the chosen cursor, registers the key with Windows
 * and stores these choices in an archive. The key is registered under a global atom that the
 * constructor adds and the destructor deletes, and RegisterHotkey and UnregisterHotkey must both
 * use it. Loading goes through SetStartDrawingHotkey, so a stored key meets the same F12 rule as a
 * chosen one.
 */
#include "CKeldraAppDrawingOptionsModel.h"

#include <algorithm>
#include <cstdint>

#include "CArchive.h"
#include "CVxException.h"
#include "CVxStringDepository.h"
#include "CWnd.h"
#include "VxHotKeys.h"

namespace {

enum DrawingText
{
    F12ReservedText = 0,
    HotkeyFailedText = 1,
    HotkeyInUseText = 2,
    StartDrawingText = 3
};

const CVxStringDepository& DrawingTexts()
{
    static const CVxStringDepository texts = {
        {F12ReservedText,
         "The F12 key is reserved for use by Windows debugger at all times. Please select another hot key."},
        {HotkeyFailedText, "Failed to set the following hotkey(s):\n\n"},
        {HotkeyInUseText, "\nHotkey(s) may be in use by other application(s)."},
        {StartDrawingText, "   - Start Drawing.\n"},
    };
    return texts;
}

const char kStartDrawingAtomName[] = "KOVA_KELDRA_SETDRAWMODE_HK";

} // namespace

CKeldraAppDrawingOptionsModel::CKeldraAppDrawingOptionsModel() : m_hotkeyId(::GlobalAddAtomA(kStartDrawingAtomName))
{
}

CKeldraAppDrawingOptionsModel::~CKeldraAppDrawingOptionsModel()
{
    ::GlobalDeleteAtom(m_hotkeyId);
}

void CKeldraAppDrawingOptionsModel::SetStartDrawingHotkey(WORD key, WORD modifiers)
{
    // Checked before either field is assigned, so a refused key leaves the previous one in place.
    if (key == VK_F12)
        throw CVxException(DrawingTexts().GetString(F12ReservedText));
    m_key = key;
    m_modifiers = modifiers;
}

void CKeldraAppDrawingOptionsModel::GetCursorIds(CArray<UINT>& ids) const
{
    ids.RemoveAll();
    ids.Append(m_cursorIds);
}

void CKeldraAppDrawingOptionsModel::RegisterHotkey()
{
    const HWND window = m_hotkeyWnd != nullptr ? m_hotkeyWnd->GetSafeHwnd() : nullptr;
    try
    {
        RegisterHotKeyChecked(window, m_hotkeyId, m_key, m_modifiers);
    }
    catch (const CVxException&)
    {
        // The caught exception's text is replaced by one that names the hot key concerned.
        const CVxStringDepository& texts = DrawingTexts();
        throw CVxException(texts.GetString(HotkeyFailedText) + texts.GetString(StartDrawingText) +
                           texts.GetString(HotkeyInUseText));
    }
}

void CKeldraAppDrawingOptionsModel::UnregisterHotkey()
{
    const HWND window = m_hotkeyWnd != nullptr ? m_hotkeyWnd->GetSafeHwnd() : nullptr;
    UnregisterWndHotKey(window, m_hotkeyId);
}

void CKeldraAppDrawingOptionsModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<uint16_t>(m_key) << static_cast<uint16_t>(m_modifiers) << static_cast<int32_t>(m_penWidth)
           << static_cast<uint32_t>(m_penColor) << static_cast<int32_t>(m_cursorIndex);
        return;
    }
    uint16_t key = 0;
    uint16_t modifiers = 0;
    int32_t penWidth = 0;
    uint32_t penColor = 0;
    int32_t cursorIndex = 0;
    // Order and widths must match the storing branch exactly.
    ar >> key >> modifiers >> penWidth >> penColor >> cursorIndex;
    // Throws for a stored F12, before any pen or cursor field has changed.
    SetStartDrawingHotkey(key, modifiers);
    // A stored record is outside input: a width the pad cannot draw with, or a cursor choice
    // past the list, is brought to the nearest one that exists.
    m_penWidth = std::clamp<int32_t>(penWidth, kMinPenWidth, kMaxPenWidth);
    m_penColor = penColor;
    const int32_t lastCursor = static_cast<int32_t>(m_cursorIds.GetSize()) - 1;
    // With three cursors, 7 becomes 2 and -1 becomes 0. An empty list would give std::clamp an
    // upper bound below its lower one, which is undefined, so the index is then kept as read.
    m_cursorIndex = lastCursor < 0 ? cursorIndex : std::clamp<int32_t>(cursorIndex, 0, lastCursor);
}
