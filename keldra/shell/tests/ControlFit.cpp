#include "ControlFit.h"

#include <sstream>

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
