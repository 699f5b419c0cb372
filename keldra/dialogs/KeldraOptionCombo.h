// The option lists of the option dialogs: a combo box filled from an options proxy keeps its own
// (possibly sorted) order and remembers each entry's index in the proxy's enumeration as its item
// data, so the model's choice is found and written by that index, never by the list position.
#pragma once

#include <windows.h>

#include "CWaitCursor.h"
#include "IVxOptionsProxy.h"

// The drop-down width that fits the combo's widest item in the combo's own font, with room for
// the list's scroll bar.
int CalcComboDroppedWidth(HWND combo);

// Empties the combo and fills it with the proxy's entries; enabled only when it holds one.
template <class T>
void FillOptionCombo(HWND combo, IVxOptionsProxy<T>& proxy)
{
    IVxEnumeration<T>& entries = proxy.GetEnumeration();
    const int count = entries.GetCount();
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    ::SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    for (int i = 0; i < count; ++i)
    {
        const LRESULT item =
            ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(entries.GetText(i))));
        if (item >= 0)
            ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(i));
    }
    ::EnableWindow(combo, ::SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0);
    const int width = CalcComboDroppedWidth(combo);
    if (width != static_cast<int>(::SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0)))
        ::SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

// Selects the item of the model's current choice. FALSE, with the selection left as it is, when
// the combo cannot be used, the model holds no listed choice or no item carries it.
template <class T>
BOOL SelectOptionComboItem(HWND combo, IVxOptionsProxy<T>& proxy)
{
    const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    if (!::IsWindowEnabled(combo) || count <= 0)
        return FALSE;
    const int selected = proxy.GetSelected();
    if (selected == -1)
        return FALSE;
    for (LRESULT item = 0; item < count; ++item)
    {
        if (::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == selected)
        {
            ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            return TRUE;
        }
    }
    return FALSE;
}

// The user's choice in the combo written into the model (on CBN_SELCHANGE); nothing without one.
template <class T>
void WriteOptionComboChoice(HWND combo, IVxOptionsProxy<T>& proxy)
{
    CWaitCursor wait;
    const LRESULT item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item < 0)
        return;
    proxy.Select(static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0)));
}
