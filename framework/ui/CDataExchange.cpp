/*
 * Moves values between a window's controls and its member variables, in the direction set by
 * m_bSaveAndValidate, and checks the values read. An exchange routine first looks its control up
 * through PrepareCtrl or PrepareEditCtrl, which record it in the CDataExchange. A later validation
 * routine names no control, so a failure goes to the one recorded last; a check must therefore
 * directly follow the exchange of its own control. Failure leaves by exception through Fail, which
 * skips the rest of the run. Members written earlier in that run keep their new values.
 */
#include "CDataExchange.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "CWinApp.h"
#include "CWnd.h"

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = control;
    // Cleared here so that a check box or list that follows an edit control does not get the
    // EM_SETSEL meant for text.
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND control = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which resets the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // While members are being written to controls there is no user entry to correct, so the focus
    // stays where it is.
    if (!m_bSaveAndValidate)
        throw Failure();
    if (m_hWndLastControl)
    {
        ::SetFocus(m_hWndLastControl);
        // The range 0 to -1 selects the whole text, so that typing replaces the refused entry.
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw Failure();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // DoDataExchange runs again with every UpdateData; a control bound by an earlier run must not
    // be subclassed twice. The bound object also leaves the recorded control unchanged.
    if (rControl.m_hWnd)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    // A missing control or a failed subclassing ends the exchange in both directions, since the
    // member object would have no window to work on.
    if (!control || !rControl.SubclassWindow(control))
        pDX->Fail();
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    // The group runs from this button to the next control with WS_GROUP.
    HWND control = pDX->PrepareCtrl(nIDC);
    // Set before the scan, so -1 remains when no button of the group is checked.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND button = control; button; button = ::GetWindow(button, GW_HWNDNEXT), ++index)
    {
        // The first button normally carries WS_GROUP itself, so it is exempt from the test; the
        // next control with that style starts another group.
        if (button != control && (::GetWindowLongA(button, GWL_STYLE) & WS_GROUP))
            break;
        if (!(::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate)
        {
            if (::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        }
        else
        {
            ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        CWnd::FromHandle(control)->GetWindowText(value);
    else
        ::SetWindowTextA(control, value);
}

namespace {

// Does not return, because Fail throws. The message box comes first: closing it gives the focus
// back to the dialog, and Fail then moves it to the refused control.
void ReportBadValue(CDataExchange* pDX, LPCSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Shared by the integer overloads of DDX_Text. Text is parsed in 64 bits and then checked against
// the range of T, so an entry too large for T is refused instead of being cut down. For an int,
// 2147483648 parses without error but fails the range test. The format must match T, as it goes
// straight to snprintf.
template <typename T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, bool isSigned, const char* format)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    char buffer[64];
    if (!pDX->m_bSaveAndValidate)
    {
        snprintf(buffer, sizeof buffer, format, value);
        ::SetWindowTextA(control, buffer);
        return;
    }
    ::GetWindowTextA(control, buffer, sizeof buffer);
    char* end = nullptr;
    // strtoll and strtoull set errno on overflow but do not clear it on success, so an old ERANGE
    // would refuse a good number.
    errno = 0;
    long long parsed = isSigned ? strtoll(buffer, &end, 10) : static_cast<long long>(strtoull(buffer, &end, 10));
    // Blanks after the number are tolerated: "12 " is read as 12, while "12x" stops at the x and
    // is refused.
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // strtoull accepts a minus sign and wraps the value. "-1" becomes the largest unsigned value,
    // turns back into -1 in the signed variable and is refused by parsed >= 0.
    bool fits = isSigned ? parsed >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                               parsed <= static_cast<long long>(std::numeric_limits<T>::max())
                         : parsed >= 0 && static_cast<unsigned long long>(parsed) <= std::numeric_limits<T>::max();
    if (end == buffer || *end != '\0' || errno == ERANGE || !fits)
        ReportBadValue(pDX, "Please enter an integer.");
    // Reached only with a good number, so a refused entry leaves the member as it was.
    value = static_cast<T>(parsed);
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeNumber(pDX, nIDC, value, true, "%d");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeNumber(pDX, nIDC, value, false, "%u");
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeNumber(pDX, nIDC, value, true, "%ld");
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    ExchangeNumber(pDX, nIDC, value, false, "%lu");
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    char buffer[64];
    if (!pDX->m_bSaveAndValidate)
    {
        // Fifteen significant digits keep 0.1 readable as "0.1"; seventeen would show
        // 0.10000000000000001.
        snprintf(buffer, sizeof buffer, "%.15g", value);
        ::SetWindowTextA(control, buffer);
        return;
    }
    ::GetWindowTextA(control, buffer, sizeof buffer);
    char* end = nullptr;
    double parsed = strtod(buffer, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == buffer || *end != '\0')
        ReportBadValue(pDX, "Please enter a number.");
    // As with the integers, the member is written after the check, so a refused entry does not
    // change it.
    value = parsed;
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    // The match is by prefix: with an item "Red", the text "Re" selects it and the box then shows
    // "Red", which a later save reads back.
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        CWnd::FromHandle(control)->GetWindowText(value);
        return;
    }
    // Select the item that starts with the text, else show the text itself.
    if (::SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR)
        ::SetWindowTextA(control, value);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(control, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Both limits are allowed values. The member already holds the refused value at this point,
// because the exchange routine stored it before this check.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue)
{
    if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    CString text;
    text.Format("Please enter an integer between %d and %d.", minValue, maxValue);
    ReportBadValue(pDX, text);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minValue, UINT maxValue)
{
    if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    CString text;
    text.Format("Please enter an integer between %u and %u.", minValue, maxValue);
    ReportBadValue(pDX, text);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue)
{
    // A NaN fails both comparisons and is therefore reported as out of range.
    if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    CString text;
    text.Format("Please enter a number between %g and %g.", minValue, maxValue);
    ReportBadValue(pDX, text);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (!pDX->m_bSaveAndValidate || value.GetLength() <= nChars)
        return;
    CString text;
    text.Format("Enter no more than %d characters.", nChars);
    ReportBadValue(pDX, text);
}
