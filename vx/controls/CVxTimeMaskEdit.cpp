/*
 * Converts between the text of a masked edit and the numbers for hours, minutes, seconds and
 * fraction. The text is the only store of the time: GetTime picks the digits out of it, SetTime
 * formats and writes a new one, and the single-part getters and setters are built on these two.
 * Enter and loss of focus run Clamp before the parent is notified, so its handler can read a
 * limited time.
 */
#include "CVxTimeMaskEdit.h"

#include <cstdlib>

#include "CVxStringDepository.h"
#include "VxControlNotify.h"

namespace {

enum
{
    kTextMask = 0,
    kTextPrompt = 1,
    kTextSeparator = 2,
    kTextFractionSeparator = 3,
    kTextNumberFormat = 4
};

const CVxStringDepository& TimeMaskTexts()
{
    static const CVxStringDepository texts = {{kTextMask, "00:00:00"},
                                              {kTextPrompt, "0"},
                                              {kTextSeparator, ":"},
                                              {kTextFractionSeparator, "."},
                                              {kTextNumberFormat, "%%.%dd"}};
    return texts;
}

// The template yields another format: digits 2 gives "%.2d", which writes 7 as "07".
CString NumberFormat(int digits)
{
    CString format;
    format.Format(TimeMaskTexts().GetString(kTextNumberFormat), digits);
    return format;
}

} // namespace

BEGIN_MESSAGE_MAP(CVxTimeMaskEdit, CVxMaskEdit)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocusTime)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDownTime)
END_MESSAGE_MAP()

void CVxTimeMaskEdit::ApplyTimeMask()
{
    const CVxStringDepository& texts = TimeMaskTexts();
    CString prompt = texts.GetString(kTextPrompt);
    SetPromptChar(prompt[0]);
    CString mask = texts.GetString(kTextMask);
    if (m_nFractionDigits > 0)
    {
        mask += texts.GetString(kTextFractionSeparator);
        // The prompt text "0" doubles as the mask's digit placeholder; two fraction digits give
        // "00:00:00.00".
        for (int i = 0; i < m_nFractionDigits; ++i)
            mask += prompt;
    }
    SetEditMask(mask, mask, mask);
}

void CVxTimeMaskEdit::Initialize()
{
    ApplyTimeMask();
}

void CVxTimeMaskEdit::PreSubclassWindow()
{
    // Applied first, so that the base class's own set-up runs with the mask in place.
    ApplyTimeMask();
    CVxMaskEdit::PreSubclassWindow();
}

void CVxTimeMaskEdit::GetDigits(CString& strOut, int nFrom)
{
    strOut.Empty();
    for (int p = nFrom; p < m_strWindowText.GetLength(); ++p)
    {
        if (IsInputPosition(p))
            strOut += CString(m_strWindowText[p]);
    }
}

void CVxTimeMaskEdit::GetTime(int* h, int* m, int* s, int* fraction)
{
    CString digits;
    // "12:34:56.78" gives "12345678", so the parts start at fixed offsets 0, 2, 4 and 6. Where
    // digits are missing, Mid returns a shorter or empty text, and atoi reads an empty one as 0.
    GetDigits(digits, 0);
    *h = std::atoi(digits.Mid(0, 2));
    *m = std::atoi(digits.Mid(2, 2));
    *s = std::atoi(digits.Mid(4, 2));
    // Without fraction digits *fraction is left untouched, so callers preset it to 0.
    if (m_nFractionDigits > 0)
        *fraction = std::atoi(digits.Mid(6, m_nFractionDigits));
}

void CVxTimeMaskEdit::SetTime(int h, int m, int s, int fraction)
{
    const CVxStringDepository& texts = TimeMaskTexts();
    CString two = NumberFormat(2);
    CString separator = texts.GetString(kTextSeparator);
    CString format = two + separator + two + separator + two;
    CString text;
    if (m_nFractionDigits > 0)
    {
        // The fraction counts units of its last digit: with three digits, 5 is written as "005"
        // and read back as 5.
        format += texts.GetString(kTextFractionSeparator) + NumberFormat(m_nFractionDigits);
        text.Format(format, h, m, s, fraction);
    }
    else
    {
        text.Format(format, h, m, s);
    }
    SetWindowText(text);
}

// Reads all parts from the text and writes them back with one replaced, as the next three setters
// do; the new value is passed on unclamped.
void CVxTimeMaskEdit::SetHours(int value)
{
    int h = 0, m = 0, s = 0, f = 0;
    GetTime(&h, &m, &s, &f);
    SetTime(value, m, s, f);
}

void CVxTimeMaskEdit::SetMinutes(int value)
{
    int h = 0, m = 0, s = 0, f = 0;
    GetTime(&h, &m, &s, &f);
    SetTime(h, value, s, f);
}

void CVxTimeMaskEdit::SetSeconds(int value)
{
    int h = 0, m = 0, s = 0, f = 0;
    GetTime(&h, &m, &s, &f);
    SetTime(h, m, value, f);
}

void CVxTimeMaskEdit::SetFraction(int value)
{
    int h = 0, m = 0, s = 0, f = 0;
    GetTime(&h, &m, &s, &f);
    SetTime(h, m, s, value);
}

int CVxTimeMaskEdit::GetHours()
{
    int h = 0, m = 0, s = 0, f = 0;
    GetTime(&h, &m, &s, &f);
    return h;
}

int CVxTimeMaskEdit::GetMinutes()
{
    int h = 0, m = 0, s = 0, f = 0;
    GetTime(&h, &m, &s, &f);
    return m;
}

int CVxTimeMaskEdit::GetSeconds()
{
    int h = 0, m = 0, s = 0, f = 0;
    GetTime(&h, &m, &s, &f);
    return s;
}

int CVxTimeMaskEdit::GetFraction()
{
    int h = 0, m = 0, s = 0, f = 0;
    GetTime(&h, &m, &s, &f);
    return f;
}

void CVxTimeMaskEdit::SetFractionDigits(int n)
{
    // Before the window exists just the count is stored, and the mask is built from it later.
    m_nFractionDigits = n;
    if (m_hWnd)
        ApplyTimeMask();
}

// Nothing carries over: 12:75:80 becomes 12:59:59. Hours and fraction are not limited, and a time
// already in range is not rewritten.
void CVxTimeMaskEdit::Clamp()
{
    int h = 0, m = 0, s = 0, f = 0;
    GetTime(&h, &m, &s, &f);
    bool changed = false;
    if (m >= 60)
    {
        m = 59;
        changed = true;
    }
    if (s > 59)
    {
        s = 59;
        changed = true;
    }
    if (changed)
        SetTime(h, m, s, f);
}

LRESULT CVxTimeMaskEdit::OnKillFocusTime(WPARAM wParam, LPARAM lParam)
{
    Clamp();
    VxNotifyParent(this, kEditEndedCode);
    return CXTMaskEdit::OnKillFocus(wParam, lParam);
}

LRESULT CVxTimeMaskEdit::OnKeyDownTime(WPARAM wParam, LPARAM lParam)
{
    if (wParam == VK_RETURN)
    {
        Clamp();
        VxNotifyParent(this, kEditEndedCode);
    }
    return CVxMaskEdit::OnKeyDown(wParam, lParam);
}
