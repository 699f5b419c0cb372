/*
 * Filters typing and pasting so that an edit in numeric mode takes digits and, where allowed, a
 * sign and a decimal point. OnChar judges one character at a time and hands signs to TypeSign,
 * while OnPaste accepts or refuses the clipboard text as a whole. Input that passes goes on to the
 * edit through Default; with numeric mode off, both handlers pass it on unchecked. The value
 * setters write their text directly and do not go through these filters.
 */
#include "CVxEditCtrl.h"

#include <cctype>
#include <cstdlib>

#include "VxClipboardText.h"
#include "VxControlNotify.h"

BEGIN_MESSAGE_MAP(CVxEditCtrl, CEdit)
    ON_MESSAGE(WM_CHAR, OnChar)
    ON_MESSAGE(WM_PASTE, OnPaste)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
END_MESSAGE_MAP()

namespace {

void Beep()
{
    ::MessageBeep(static_cast<UINT>(-1));
}

} // namespace

void CVxEditCtrl::ShowText(const CString& text)
{
    SetWindowText(text);
    SetSel(0, -1);
    int length = GetWindowTextLength();
    SetSel(length, length);
}

BOOL CVxEditCtrl::SetNumeric(BOOL bNumeric)
{
    m_bNumeric = bNumeric;
    return TRUE;
}

BOOL CVxEditCtrl::AllowDecimals(BOOL bAllow)
{
    m_bDecimals = bAllow;
    if (!bAllow && m_hWnd)
    {
        CString text;
        GetWindowText(text);
        // The fraction is cut off, not rounded: "12.75" becomes "12".
        int dot = text.Find('.');
        if (dot >= 0)
            ShowText(text.Left(dot));
    }
    return TRUE;
}

BOOL CVxEditCtrl::AllowNegative(BOOL bAllow)
{
    m_bSign = bAllow;
    if (!bAllow && m_hWnd)
    {
        CString text;
        GetWindowText(text);
        int minus = text.Find('-');
        if (minus >= 0)
        {
            text.Delete(minus);
            ShowText(text);
        }
    }
    return TRUE;
}

BOOL CVxEditCtrl::SetDecimalPlaces(int nPlaces)
{
    if (nPlaces < 0)
        return FALSE;
    m_nDecimalPlaces = nPlaces;
    // A later call with a positive number does not turn decimals on again; that takes
    // AllowDecimals(TRUE).
    if (nPlaces == 0)
        AllowDecimals(FALSE);
    return TRUE;
}

BOOL CVxEditCtrl::SetIntValue(int nValue)
{
    CString text;
    text.Format("%d", nValue);
    ShowText(text);
    return TRUE;
}

BOOL CVxEditCtrl::SetDoubleValue(double dValue)
{
    CString text;
    // With two places 3.14159 shows as "3.14"; without decimals the cast drops the fraction, so
    // -2.7 shows as "-2".
    if (m_bDecimals)
        text.Format("%.*f", m_nDecimalPlaces, dValue);
    else
        text.Format("%d", static_cast<int>(dValue));
    ShowText(text);
    return TRUE;
}

double CVxEditCtrl::GetDoubleValue() const
{
    if (!m_bNumeric)
        return 0.0;
    CString text;
    GetWindowText(text);
    return std::atof(text);
}

void CVxEditCtrl::TypeSign(char ch)
{
    CString text;
    GetWindowText(text);
    int start = 0;
    int end = 0;
    GetSel(start, end);
    // A plus is not inserted; it only takes a leading minus away. The caret moves back with its
    // digit: in "-123" it goes from 3 to 2.
    if (ch == '+')
    {
        if (text.GetLength() > 0 && text[0] == '-')
        {
            text.Delete(0);
            SetWindowText(text);
            int caret = start > 0 ? start - 1 : 0;
            SetSel(caret, caret);
        }
        else
        {
            Beep();
        }
        return;
    }
    if (text.IsEmpty())
    {
        ShowText("-");
        return;
    }
    if (start == end)
    {
        if (text[0] == '-' || text == "0")
        {
            Beep();
            return;
        }
        text.Insert(0, "-");
        SetWindowText(text);
        SetSel(1, 1);
        return;
    }
    // The minus replaces the selection first and then moves to the front: "1234" with "23"
    // selected becomes "1-4" and ends as "-14". A lone "-" stays as it is.
    ReplaceSel("-", TRUE);
    GetWindowText(text);
    int minus = text.Find('-');
    if (text.GetLength() > 1 && minus > 0)
    {
        text.Delete(minus);
        text.Insert(0, "-");
        SetWindowText(text);
        SetSel(1, 1);
    }
}

LRESULT CVxEditCtrl::OnChar(WPARAM wParam, LPARAM)
{
    if (!m_bNumeric)
        return Default();
    char ch = static_cast<char>(wParam);
    if ((ch == '.' && !m_bDecimals) || (ch == '-' && !m_bSign))
    {
        Beep();
        return 0;
    }
    if (static_cast<unsigned char>(ch) < 32 || ch == '.')
        return Default();
    if (ch == '+' || ch == '-')
    {
        TypeSign(ch);
        return 0;
    }
    if (!std::isdigit(static_cast<unsigned char>(ch)))
    {
        Beep();
        return 0;
    }
    int start = 0;
    int end = 0;
    GetSel(start, end);
    CString text;
    GetWindowText(text);
    // With two places, "12.34" has its point at 2 and 5 - 2 - 1 = 2 digits behind it, so a digit
    // at caret 3 or later is dropped silently. Before the point, or over a selection, digits still
    // go in.
    int dot = text.Find('.');
    // A digit after the point goes in only while the decimal places are not all used.
    if (dot >= 0 && start == end && start > dot && text.GetLength() - dot - 1 >= m_nDecimalPlaces)
        return 0;
    LRESULT result = Default();
    GetWindowText(text);
    // With the caret at 0 in "-5", typing 3 gives "3-5", which is turned into "-35" with the caret
    // at 2.
    int minus = text.Find('-');
    if (minus > 0)
    {
        // A digit typed before the sign: the sign goes back to the front, the caret after the digit.
        text.Delete(minus);
        text.Insert(0, "-");
        SetWindowText(text);
        RedrawWindow();
        SetSel(2, 2);
    }
    return result;
}

LRESULT CVxEditCtrl::OnPaste(WPARAM, LPARAM)
{
    if (!m_bNumeric)
        return Default();
    CString clip;
    if (!VxGetClipboardText(m_hWnd, clip))
        return 0;
    int start = 0;
    int end = 0;
    GetSel(start, end);
    bool acceptable = true;
    // At a plain caret the clipboard may hold one minus and one point, if the mode allows them;
    // over a selection it may hold digits only. One wrong character refuses the whole paste, so
    // "12a" inserts nothing rather than "12".
    if (start == end)
    {
        if (clip.IsEmpty())
            return Default();
        int signs = 0;
        int points = 0;
        for (int i = 0; i < clip.GetLength() && acceptable; ++i)
        {
            char c = clip[i];
            if (std::isdigit(static_cast<unsigned char>(c)))
                continue;
            if (c == '-')
                acceptable = m_bSign && ++signs <= 1;
            else if (c == '.')
                acceptable = m_bDecimals && ++points <= 1;
            else
                acceptable = false;
        }
    }
    else
    {
        for (int i = 0; i < clip.GetLength() && acceptable; ++i)
            acceptable = std::isdigit(static_cast<unsigned char>(clip[i])) != 0;
    }
    return acceptable ? Default() : 0;
}

LRESULT CVxEditCtrl::OnKillFocus(WPARAM, LPARAM)
{
    VxNotifyParent(this, kKillFocusCode);
    return Default();
}
