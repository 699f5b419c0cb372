#include "ControlFit.h"

#include <algorithm>
#include <sstream>

#include "WindowPixels.h"

namespace {

std::string ClassOf(HWND window)
{
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window)
{
    char text[1024] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

LONG_PTR StyleOf(HWND window)
{
    return ::GetWindowLongPtrA(window, GWL_STYLE);
}

bool IsGroupBox(HWND window)
{
    return ClassOf(window) == "Button" && (StyleOf(window) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Statics that draw a picture, a frame or a line rather than a text.
bool IsPictureStatic(LONG_PTR style)
{
    switch (style & SS_TYPEMASK)
    {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return false;
    default:
        return true;
    }
}

// Controls drawn over or around their siblings by design.
bool MayOverlap(HWND window)
{
    const std::string name = ClassOf(window);
    if (name == "SysTabControl32" || name == "#32770" || name == "msctls_updown32")
        return true;
    if (IsGroupBox(window))
        return true;
    return name == "Static" && IsPictureStatic(StyleOf(window));
}

// The text's rectangle drawn in the control's own font: one line, or broken into lines of the width.
SIZE MeasureText(HWND control, const std::string& text, int wrapWidth)
{
    HDC dc = ::GetDC(control);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(SYSTEM_FONT));
    RECT rect = {0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
    const UINT format = DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE) |
                        (ClassOf(control) == "Static" && (StyleOf(control) & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    ::DrawTextA(dc, text.c_str(), -1, &rect, format);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// The room a control gives its text: the width and height inside its own decorations, and
// whether the text breaks into lines.
struct TextRoom
{
    bool checked = false;
    bool wraps = false;
    int width = 0;
    int height = 0;
};

TextRoom RoomOf(HWND control)
{
    TextRoom room;
    RECT client = {};
    ::GetClientRect(control, &client);
    const LONG_PTR style = StyleOf(control);
    const std::string name = ClassOf(control);
    const int edge = ::GetSystemMetrics(SM_CXEDGE);
    if (name == "Static")
    {
        if (IsPictureStatic(style) || (style & SS_ELLIPSISMASK))
            return room;
        room.checked = true;
        room.wraps = (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP && (style & SS_TYPEMASK) != SS_SIMPLE;
        room.width = client.right;
        room.height = client.bottom;
        return room;
    }
    if (name != "Button")
        return room;
    room.wraps = (style & BS_MULTILINE) != 0;
    switch (style & BS_TYPEMASK)
    {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        room.checked = true;
        room.width = client.right - 2 * edge;
        room.height = client.bottom - 2 * edge;
        return room;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        room.checked = true;
        // The box and the gap the system leaves before the caption.
        room.width = client.right - ::GetSystemMetrics(SM_CXMENUCHECK) - edge;
        room.height = client.bottom;
        return room;
    case BS_GROUPBOX:
        // The title sits on the frame between the two corners.
        room.checked = true;
        room.width = client.right - 4 * edge;
        room.height = client.bottom;
        return room;
    default:
        return room;
    }
}

// The extent of a text's ink: the box around the pixels it changes.
struct Ink
{
    int width = 0;
    int height = 0;
};

// The extent of the pixels of rows of the width that differ from the blank ones.
Ink InkOf(const std::vector<DWORD>& drawn, const std::vector<DWORD>& blank, int width)
{
    RECT box = {width, static_cast<LONG>(drawn.size()), 0, 0};
    for (size_t i = 0; i < drawn.size() && i < blank.size(); ++i)
    {
        if (drawn[i] == blank[i])
            continue;
        const LONG x = static_cast<LONG>(i % width);
        const LONG y = static_cast<LONG>(i / width);
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
    Ink ink;
    if (box.right > box.left)
        ink = {box.right - box.left, box.bottom - box.top};
    return ink;
}

// Where the control's text leaves ink as the control draws it: the pixels that differ between the
// control painted with its text and without it (the frame, box and background stay as they are).
Ink TextInk(HWND control, const std::string& text)
{
    RECT client = {};
    ::GetClientRect(control, &client);
    ::SetWindowTextA(control, text.c_str());
    const std::vector<DWORD> with = ClientPixels(control, false);
    ::SetWindowTextA(control, "");
    const std::vector<DWORD> without = ClientPixels(control, false);
    ::SetWindowTextA(control, text.c_str());
    return InkOf(with, without, client.right);
}

// The caption's ink drawn whole, black on white, in the control's font through a monochrome
// bitmap, as the system draws a disabled caption: there the text is not smoothed and its glyphs
// may be wider than the control measured them.
Ink MonochromeTextInk(HWND control, const std::string& text)
{
    const int width = 2000;
    const int height = 200;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HBITMAP bitmap = ::CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT all = {0, 0, width, height};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    RECT at = {10, 10, width, height};
    ::DrawTextA(dc, text.c_str(), -1, &at, DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> drawn(static_cast<size_t>(width) * height);
    ::GetDIBits(dc, bitmap, 0, height, drawn.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    for (DWORD& pixel : drawn)
        pixel &= 0xFFFFFF;
    return InkOf(drawn, std::vector<DWORD>(drawn.size(), 0xFFFFFF), width);
}

// A button draws its caption its own way (after the box and a gap for a check box or a radio
// button, embossed when disabled, with the system's text flags): what it draws is compared with
// what a copy of it with ample room draws, enabled and disabled. A caption the control cuts
// leaves less ink than the copy's.
void CheckDrawnText(HWND control, const std::string& name, const std::string& text, bool wraps,
                    std::vector<std::string>& faults)
{
    RECT client = {};
    ::GetClientRect(control, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    // A caption that breaks into lines keeps its width and gets more lines; one that does not
    // gets more width.
    const int roomyWidth = wraps ? client.right : client.right + 1000;
    const int roomyHeight = client.bottom + (wraps ? 400 : 0);
    HWND roomy = ::CreateWindowExA(::GetWindowLongPtrA(control, GWL_EXSTYLE), ClassOf(control).c_str(), "",
                                   static_cast<DWORD>(StyleOf(control) & ~WS_VISIBLE), 0, 0, roomyWidth, roomyHeight,
                                   ::GetParent(control), nullptr, nullptr, nullptr);
    if (!roomy)
        return;
    ::SendMessageA(roomy, WM_SETFONT, ::SendMessageA(control, WM_GETFONT, 0, 0), FALSE);
    const BOOL wasEnabled = ::IsWindowEnabled(control);
    for (const BOOL enabled : {TRUE, FALSE})
    {
        ::EnableWindow(control, enabled);
        ::EnableWindow(roomy, enabled);
        const Ink drawn = TextInk(control, text);
        Ink whole = TextInk(roomy, text);
        if (!enabled && !wraps)
        {
            // The embossed copy lies one pixel right of and below the text.
            const Ink monochrome = MonochromeTextInk(control, text);
            whole.width = std::max(whole.width, monochrome.width + 1);
            whole.height = std::max(whole.height, monochrome.height + 1);
        }
        if (drawn.width < whole.width || drawn.height < whole.height)
        {
            std::ostringstream out;
            out << name << ": " << ClassOf(control) << " " << ::GetDlgCtrlID(control) << " \"" << text << "\" draws "
                << drawn.width << "x" << drawn.height << " of its " << whole.width << "x" << whole.height
                << " pixels of text" << (enabled ? "" : " when disabled") << " in " << client.right << "x"
                << client.bottom;
            faults.push_back(out.str());
        }
    }
    ::EnableWindow(control, wasEnabled);
    ::DestroyWindow(roomy);
}

void CheckText(HWND control, const std::string& name, std::vector<std::string>& faults)
{
    const std::string text = TextOf(control);
    if (text.empty() || !(StyleOf(control) & WS_VISIBLE))
        return;
    const TextRoom room = RoomOf(control);
    if (!room.checked)
        return;
    const SIZE single = MeasureText(control, text, 0);
    SIZE needed = single;
    if (room.wraps && room.width > 0)
        needed = MeasureText(control, text, room.width);
    if (needed.cx > room.width || needed.cy > room.height)
    {
        std::ostringstream out;
        out << name << ": " << ClassOf(control) << " " << ::GetDlgCtrlID(control) << " \"" << text << "\" needs "
            << needed.cx << "x" << needed.cy << " (one line " << single.cx << "), has " << room.width << "x"
            << room.height;
        faults.push_back(out.str());
    }
    if (ClassOf(control) == "Button" && (StyleOf(control) & BS_TYPEMASK) != BS_GROUPBOX)
        CheckDrawnText(control, name, text, room.wraps, faults);
}

void CheckSiblings(HWND parent, const std::string& name, std::vector<std::string>& faults)
{
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children)
    {
        CheckText(child, name, faults);
        if (ClassOf(child) == "#32770" && (StyleOf(child) & WS_VISIBLE))
            CheckSiblings(child, name, faults);
    }
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (!(StyleOf(children[i]) & WS_VISIBLE) || MayOverlap(children[i]))
            continue;
        RECT a = {};
        ::GetWindowRect(children[i], &a);
        for (size_t j = i + 1; j < children.size(); ++j)
        {
            if (!(StyleOf(children[j]) & WS_VISIBLE) || MayOverlap(children[j]))
                continue;
            RECT b = {};
            RECT both = {};
            ::GetWindowRect(children[j], &b);
            if (!::IntersectRect(&both, &a, &b))
                continue;
            std::ostringstream out;
            out << name << ": " << ClassOf(children[i]) << " " << ::GetDlgCtrlID(children[i]) << " \""
                << TextOf(children[i]) << "\" overlaps " << ClassOf(children[j]) << " " << ::GetDlgCtrlID(children[j])
                << " \"" << TextOf(children[j]) << "\" by " << both.right - both.left << "x" << both.bottom - both.top;
            faults.push_back(out.str());
        }
    }
}

} // namespace

std::vector<std::string> FindControlFitFaults(HWND window, const std::string& name)
{
    std::vector<std::string> faults;
    CheckSiblings(window, name, faults);
    return faults;
}
