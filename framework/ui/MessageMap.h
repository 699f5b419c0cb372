// Message maps: per-class tables that tie window messages, registered messages, commands and
// control notifications (single ids and ranges) and reflected notifications to member functions.
// A class declares its table with DECLARE_MESSAGE_MAP() and defines it between
// BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP(); lookups walk from the class to its bases.
// Each entry calls its handler through a small typed function, so a handler with the wrong
// signature fails to compile instead of being called with the wrong arguments.
#pragma once

#include <windows.h>

#include <commctrl.h>

class CCmdTarget;
class CCmdUI;

// Codes that OnCmdMsg routes beside the controls' own notification codes (BN_CLICKED is 0 too).
#define CN_COMMAND 0u
#define CN_UPDATE_COMMAND_UI 0xFFFFFFFFu

// A parent hands a child's notification back to the child as this base plus the message.
#define WM_REFLECT_BASE 0xBC00u

// Filled by OnCmdMsg when asked only whether a handler exists.
struct CMDHANDLERINFO
{
    CCmdTarget* pTarget;
};

namespace kfw {

// What one dispatch hands to an entry's handler.
struct MsgCall
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT id;      // command or control id
    void* extra;  // the CCmdUI of an update
    NMHDR* nmhdr; // the notification of WM_NOTIFY entries
    LRESULT* result;
};

typedef LRESULT (*MsgInvoker)(CCmdTarget* target, MsgCall& call);

struct MsgMapEntry
{
    UINT message;           // 0 ends the table
    const UINT* registered; // for registered messages: the variable that holds the id
    UINT code;              // notification or command code
    UINT firstId;
    UINT lastId;
    MsgInvoker invoke;
};

struct MsgMap
{
    const MsgMap* (*base)();
    const MsgMapEntry* entries;
};

// The entry of the map chain that handles a message; null when none does. For WM_COMMAND,
// WM_NOTIFY and their reflections the code must match, and the id must lie in the entry's range.
const MsgMapEntry* FindMessageEntry(const MsgMap* map, UINT message, UINT code, UINT id);

template <class T, auto F>
LRESULT InvokeVoid(CCmdTarget* target, MsgCall&)
{
    (static_cast<T*>(target)->*F)();
    return 0;
}

template <class T, auto F>
LRESULT InvokeMessage(CCmdTarget* target, MsgCall& call)
{
    return (static_cast<T*>(target)->*F)(call.wParam, call.lParam);
}

template <class T, auto F>
LRESULT InvokeId(CCmdTarget* target, MsgCall& call)
{
    (static_cast<T*>(target)->*F)(call.id);
    return 0;
}

template <class T, auto F>
LRESULT InvokeUpdate(CCmdTarget* target, MsgCall& call)
{
    (static_cast<T*>(target)->*F)(static_cast<CCmdUI*>(call.extra));
    return 0;
}

template <class T, auto F>
LRESULT InvokeNotify(CCmdTarget* target, MsgCall& call)
{
    (static_cast<T*>(target)->*F)(call.nmhdr, call.result);
    return 0;
}

template <class T, auto F>
LRESULT InvokeNotifyRange(CCmdTarget* target, MsgCall& call)
{
    (static_cast<T*>(target)->*F)(call.id, call.nmhdr, call.result);
    return 0;
}

template <class T, auto F>
LRESULT InvokeCreate(CCmdTarget* target, MsgCall& call)
{
    return (static_cast<T*>(target)->*F)(reinterpret_cast<LPCREATESTRUCTA>(call.lParam));
}

template <class T, auto F>
LRESULT InvokeTimer(CCmdTarget* target, MsgCall& call)
{
    (static_cast<T*>(target)->*F)(static_cast<UINT_PTR>(call.wParam));
    return 0;
}

template <class T, auto F>
LRESULT InvokeSize(CCmdTarget* target, MsgCall& call)
{
    (static_cast<T*>(target)->*F)(static_cast<UINT>(call.wParam),
                                  static_cast<int>(static_cast<short>(LOWORD(call.lParam))),
                                  static_cast<int>(static_cast<short>(HIWORD(call.lParam))));
    return 0;
}

template <class T, auto F>
LRESULT InvokeEraseBkgnd(CCmdTarget* target, MsgCall& call)
{
    return (static_cast<T*>(target)->*F)(reinterpret_cast<HDC>(call.wParam));
}

template <class T, auto F>
LRESULT InvokeCtlColor(CCmdTarget* target, MsgCall& call)
{
    return reinterpret_cast<LRESULT>((static_cast<T*>(target)->*F)(reinterpret_cast<HDC>(call.wParam),
                                                                   reinterpret_cast<HWND>(call.lParam), call.message));
}

template <class T, auto F>
LRESULT InvokeScroll(CCmdTarget* target, MsgCall& call)
{
    (static_cast<T*>(target)->*F)(static_cast<UINT>(LOWORD(call.wParam)), static_cast<UINT>(HIWORD(call.wParam)),
                                  reinterpret_cast<HWND>(call.lParam));
    return 0;
}

template <class T, auto F>
LRESULT InvokeMouse(CCmdTarget* target, MsgCall& call)
{
    POINT pt = {static_cast<short>(LOWORD(call.lParam)), static_cast<short>(HIWORD(call.lParam))};
    (static_cast<T*>(target)->*F)(static_cast<UINT>(call.wParam), pt);
    return 0;
}

} // namespace kfw

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const kfw::MsgMap* GetThisMessageMap();                                                                     \
    const kfw::MsgMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const kfw::MsgMap* theClass::GetMessageMap() const                                                                 \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const kfw::MsgMap* theClass::GetThisMessageMap()                                                                   \
    {                                                                                                                  \
        typedef theClass ThisClass;                                                                                    \
        typedef baseClass TheBaseClass;                                                                                \
        static const kfw::MsgMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, nullptr, 0, 0, 0, nullptr                                                                                   \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const kfw::MsgMap map = {&TheBaseClass::GetThisMessageMap, entries};                                        \
    return &map;                                                                                                       \
    }

// LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(message, fn) {message, nullptr, 0, 0, 0, &kfw::InvokeMessage<ThisClass, &ThisClass::fn>},
// The id variable is read at dispatch time, so it may be filled by a static initialiser.
#define ON_REGISTERED_MESSAGE(idVariable, fn) {0, &idVariable, 0, 0, 0, &kfw::InvokeMessage<ThisClass, &ThisClass::fn>},
// void fn()
#define ON_COMMAND(id, fn) {WM_COMMAND, nullptr, CN_COMMAND, id, id, &kfw::InvokeVoid<ThisClass, &ThisClass::fn>},
// void fn(UINT id)
#define ON_COMMAND_RANGE(first, last, fn)                                                                              \
    {WM_COMMAND, nullptr, CN_COMMAND, first, last, &kfw::InvokeId<ThisClass, &ThisClass::fn>},
// void fn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                                   \
    {WM_COMMAND, nullptr, CN_UPDATE_COMMAND_UI, id, id, &kfw::InvokeUpdate<ThisClass, &ThisClass::fn>},
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                                                    \
    {WM_COMMAND, nullptr, CN_UPDATE_COMMAND_UI, first, last, &kfw::InvokeUpdate<ThisClass, &ThisClass::fn>},
// void fn()
#define ON_CONTROL(code, id, fn)                                                                                       \
    {WM_COMMAND, nullptr, static_cast<UINT>(code), id, id, &kfw::InvokeVoid<ThisClass, &ThisClass::fn>},
// void fn(UINT id)
#define ON_CONTROL_RANGE(code, first, last, fn)                                                                        \
    {WM_COMMAND, nullptr, static_cast<UINT>(code), first, last, &kfw::InvokeId<ThisClass, &ThisClass::fn>},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
// void fn(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, fn)                                                                                        \
    {WM_NOTIFY, nullptr, static_cast<UINT>(code), id, id, &kfw::InvokeNotify<ThisClass, &ThisClass::fn>},
// void fn(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                                         \
    {WM_NOTIFY, nullptr, static_cast<UINT>(code), first, last, &kfw::InvokeNotifyRange<ThisClass, &ThisClass::fn>},
// Handled by the control itself when its parent reflects it: void fn(NMHDR*, LRESULT*) and void fn().
#define ON_NOTIFY_REFLECT(code, fn)                                                                                    \
    {WM_REFLECT_BASE + WM_NOTIFY,                                                                                      \
     nullptr,                                                                                                          \
     static_cast<UINT>(code),                                                                                          \
     0,                                                                                                                \
     0,                                                                                                                \
     &kfw::InvokeNotify<ThisClass, &ThisClass::fn>},
#define ON_CONTROL_REFLECT(code, fn)                                                                                   \
    {WM_REFLECT_BASE + WM_COMMAND, nullptr, static_cast<UINT>(code), 0, 0, &kfw::InvokeVoid<ThisClass, &ThisClass::fn>},
// Reflected WM_CTLCOLOR*: HBRUSH fn(HDC, HWND, UINT message); reflected scrolls: void fn(UINT code, UINT pos, HWND).
#define ON_WM_CTLCOLOR_REFLECT()                                                                                       \
    {WM_REFLECT_BASE + WM_CTLCOLORSTATIC, nullptr, 0, 0, 0, &kfw::InvokeCtlColor<ThisClass, &ThisClass::CtlColor>},    \
        {WM_REFLECT_BASE + WM_CTLCOLOREDIT, nullptr, 0, 0, 0, &kfw::InvokeCtlColor<ThisClass, &ThisClass::CtlColor>},  \
        {WM_REFLECT_BASE + WM_CTLCOLORBTN, nullptr, 0, 0, 0, &kfw::InvokeCtlColor<ThisClass, &ThisClass::CtlColor>},
#define ON_WM_HSCROLL_REFLECT()                                                                                        \
    {WM_REFLECT_BASE + WM_HSCROLL, nullptr, 0, 0, 0, &kfw::InvokeScroll<ThisClass, &ThisClass::HScroll>},
#define ON_WM_VSCROLL_REFLECT()                                                                                        \
    {WM_REFLECT_BASE + WM_VSCROLL, nullptr, 0, 0, 0, &kfw::InvokeScroll<ThisClass, &ThisClass::VScroll>},

// Window messages with their conventional handler names and cracked arguments.
#define ON_WM_PAINT() {WM_PAINT, nullptr, 0, 0, 0, &kfw::InvokeVoid<ThisClass, &ThisClass::OnPaint>},
#define ON_WM_CREATE() {WM_CREATE, nullptr, 0, 0, 0, &kfw::InvokeCreate<ThisClass, &ThisClass::OnCreate>},
#define ON_WM_DESTROY() {WM_DESTROY, nullptr, 0, 0, 0, &kfw::InvokeVoid<ThisClass, &ThisClass::OnDestroy>},
#define ON_WM_CLOSE() {WM_CLOSE, nullptr, 0, 0, 0, &kfw::InvokeVoid<ThisClass, &ThisClass::OnClose>},
#define ON_WM_TIMER() {WM_TIMER, nullptr, 0, 0, 0, &kfw::InvokeTimer<ThisClass, &ThisClass::OnTimer>},
#define ON_WM_SIZE() {WM_SIZE, nullptr, 0, 0, 0, &kfw::InvokeSize<ThisClass, &ThisClass::OnSize>},
// BOOL OnEraseBkgnd(HDC)
#define ON_WM_ERASEBKGND()                                                                                             \
    {WM_ERASEBKGND, nullptr, 0, 0, 0, &kfw::InvokeEraseBkgnd<ThisClass, &ThisClass::OnEraseBkgnd>},
// HBRUSH OnCtlColor(HDC, HWND control, UINT message) for every WM_CTLCOLOR* message
#define ON_WM_CTLCOLOR()                                                                                               \
    {WM_CTLCOLORSTATIC, nullptr, 0, 0, 0, &kfw::InvokeCtlColor<ThisClass, &ThisClass::OnCtlColor>},                    \
        {WM_CTLCOLOREDIT, nullptr, 0, 0, 0, &kfw::InvokeCtlColor<ThisClass, &ThisClass::OnCtlColor>},                  \
        {WM_CTLCOLORBTN, nullptr, 0, 0, 0, &kfw::InvokeCtlColor<ThisClass, &ThisClass::OnCtlColor>},                   \
        {WM_CTLCOLORDLG, nullptr, 0, 0, 0, &kfw::InvokeCtlColor<ThisClass, &ThisClass::OnCtlColor>},                   \
        {WM_CTLCOLORLISTBOX, nullptr, 0, 0, 0, &kfw::InvokeCtlColor<ThisClass, &ThisClass::OnCtlColor>},
// void OnHScroll(UINT code, UINT pos, HWND scrollBar) and OnVScroll alike
#define ON_WM_HSCROLL() {WM_HSCROLL, nullptr, 0, 0, 0, &kfw::InvokeScroll<ThisClass, &ThisClass::OnHScroll>},
#define ON_WM_VSCROLL() {WM_VSCROLL, nullptr, 0, 0, 0, &kfw::InvokeScroll<ThisClass, &ThisClass::OnVScroll>},
// void fn(UINT flags, POINT pt)
#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, nullptr, 0, 0, 0, &kfw::InvokeMouse<ThisClass, &ThisClass::OnLButtonDown>},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, nullptr, 0, 0, 0, &kfw::InvokeMouse<ThisClass, &ThisClass::OnLButtonUp>},
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, nullptr, 0, 0, 0, &kfw::InvokeMouse<ThisClass, &ThisClass::OnMouseMove>},
