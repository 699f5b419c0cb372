/*
 * Finds the drop-down width a combo needs by measuring each item's text in the combo's own font. A
 * guard object holds the device context, so it is released even if allocating a text buffer
 * throws.
 */
#include "KeldraOptionCombo.h"

#include <algorithm>
#include <vector>

namespace {

// The combo's client device context with the combo's font selected, restored and released when
// it goes.
class ComboTextContext
{
public:
    explicit ComboTextContext(HWND combo) : m_combo(combo), m_dc(::GetDC(combo))
    {
        const HFONT font = reinterpret_cast<HFONT>(::SendMessageA(combo, WM_GETFONT, 0, 0));
        // Without a font of its own the combo answers null, and the context keeps its default
        // font.
        m_oldFont = font ? ::SelectObject(m_dc, font) : nullptr;
    }
    ~ComboTextContext()
    {
        if (m_oldFont)
            ::SelectObject(m_dc, m_oldFont);
        ::ReleaseDC(m_combo, m_dc);
    }
    ComboTextContext(const ComboTextContext&) = delete;
    ComboTextContext& operator=(const ComboTextContext&) = delete;
    HDC Get() const { return m_dc; }

private:
    HWND m_combo;
    HDC m_dc;
    HGDIOBJ m_oldFont;
};

} // namespace

int CalcComboDroppedWidth(HWND combo)
{
    const int scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
    // Starting here gives an empty combo a usable width too.
    int widest = scrollBar;
    const ComboTextContext context(combo);
    const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item)
    {
        const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
        // A negative length is CB_ERR, and that item is left out.
        if (length < 0)
            continue;
        // The extra byte takes the terminating null, which isn't measured.
        std::vector<char> text(static_cast<size_t>(length) + 1);
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
        SIZE size = {};
        ::GetTextExtentPoint32A(context.Get(), text.data(), static_cast<int>(length), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    // With a widest text of 120, a scroll bar of 17 and an edge of 2, the result is 120 + 17 + 8 =
    // 145.
    return widest + scrollBar + 4 * ::GetSystemMetrics(SM_CXEDGE);
}
