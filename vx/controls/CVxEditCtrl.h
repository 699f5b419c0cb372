// An edit that can be switched to numeric input: digits, an optional leading sign and an
// optional decimal point with a number of decimal places. Tells its parent (WM_NOTIFY code 1)
// when it loses the focus.
#pragma once

#include "CEdit.h"

class CVxEditCtrl : public CEdit
{
public:
    static const UINT kKillFocusCode = 1;

    CVxEditCtrl() = default;

    BOOL SetNumeric(BOOL bNumeric);
    BOOL AllowDecimals(BOOL bAllow);
    BOOL AllowNegative(BOOL bAllow);
    BOOL SetDecimalPlaces(int nPlaces);
    BOOL SetIntValue(int nValue);
    BOOL SetDoubleValue(double dValue);
    double GetDoubleValue() const;

    BOOL IsNumeric() const { return m_bNumeric; }

protected:
    BOOL m_bNumeric = FALSE;
    BOOL m_bDecimals = FALSE;
    BOOL m_bSign = FALSE;
    int m_nDecimalPlaces = 2;

    // Shows the text with the caret after its last character.
    void ShowText(const CString& text);
    void TypeSign(char ch);

    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
