/*
 * Keeps the text in m_strWindowText, changes it there one position at a time, and writes it to the
 * window through ShowText. The WM_SETTEXT handler copies text set by any caller back into that
 * string, so the two stay in step. Mask, string and window share the same character positions,
 * which is why literals are never removed, only skipped.
 */
#include "CXTMaskEdit.h"

#include <cctype>

BEGIN_MESSAGE_MAP(CXTMaskEdit, CEdit)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
END_MESSAGE_MAP()

BOOL CXTMaskEdit::SetEditMask(LPCSTR lpszMask, LPCSTR lpszLiteral, LPCSTR lpszDefault)
{
    m_strMask = lpszMask ? lpszMask : "";
    m_strLiteral = lpszLiteral ? lpszLiteral : "";
    m_strDefault = lpszDefault ? lpszDefault : "";
    // This works before the window exists too; Initialize shows the text once there is one.
    m_strWindowText = m_strDefault.IsEmpty() ? m_strLiteral : m_strDefault;
    if (m_hWnd)
        ShowText();
    return TRUE;
}

void CXTMaskEdit::SetPromptChar(char ch)
{
    // Only later clearing uses the new character; prompts already in the text stay as they are.
    m_chPrompt = ch;
}

BOOL CXTMaskEdit::IsInputPosition(int nPos) const
{
    if (nPos < 0 || nPos >= m_strMask.GetLength())
        return FALSE;
    switch (m_strMask[nPos])
    {
    case '0':
    case '9':
    case '#':
    case 'L':
    case '?':
    case 'A':
    case 'a':
    case '&':
    case 'C':
    case 'H':
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CXTMaskEdit::CheckChar(char ch, int nPos) const
{
    if (!IsInputPosition(nPos))
        return FALSE;
    // The character tests of the C library need a value from 0 to 255, and a plain char may be
    // negative.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (m_strMask[nPos])
    {
    case '0':
        return std::isdigit(c) != 0;
    case '9':
        return std::isdigit(c) || c == ' ';
    case '#':
        return std::isdigit(c) || c == ' ' || c == '+' || c == '-';
    case 'L':
        return std::isalpha(c) != 0;
    case '?':
        return std::isalpha(c) || c == ' ';
    case 'A':
        return std::isalnum(c) != 0;
    case 'a':
        return std::isalnum(c) || c == ' ';
    case '&':
        return std::isprint(c) != 0 || c > 127;
    case 'C':
        return std::isprint(c) != 0 || c > 127;
    case 'H':
        return std::isxdigit(c) != 0;
    default:
        return FALSE;
    }
}

// With the mask "00/00", position 2 moves to 3 going forward and to 1 going back. Positions
// outside the mask are first brought to its near end, and nPos is unchanged on failure.
BOOL CXTMaskEdit::CorrectPosition(int& nPos, BOOL bForward, BOOL bBeep)
{
    int length = m_strMask.GetLength();
    if (bForward)
    {
        for (int p = nPos < 0 ? 0 : nPos; p < length; ++p)
        {
            if (IsInputPosition(p))
            {
                nPos = p;
                return TRUE;
            }
        }
    }
    else
    {
        for (int p = nPos >= length ? length - 1 : nPos; p >= 0; --p)
        {
            if (IsInputPosition(p))
            {
                nPos = p;
                return TRUE;
            }
        }
    }
    if (bBeep)
        ::MessageBeep(static_cast<UINT>(-1));
    return FALSE;
}

void CXTMaskEdit::GetDigits(CString& strOut, int nFrom)
{
    strOut = nFrom < m_strWindowText.GetLength() ? m_strWindowText.Mid(nFrom) : CString();
}

BOOL CXTMaskEdit::AcceptChar(char& ch, BOOL)
{
    // The character is tested at the start of the current selection; nothing is stored here.
    ReadSelection();
    return CheckChar(ch, m_nStartChar);
}

void CXTMaskEdit::ClearCharAt(int nPos)
{
    // The text can be shorter than the mask, so its length is checked as well.
    if (IsInputPosition(nPos) && nPos < m_strWindowText.GetLength())
        m_strWindowText.SetAt(nPos, m_chPrompt);
}

void CXTMaskEdit::PutCharAt(int nPos, char ch)
{
    if (CheckChar(ch, nPos) && nPos < m_strWindowText.GetLength())
        m_strWindowText.SetAt(nPos, ch);
}

void CXTMaskEdit::ClearSelection()
{
    ReadSelection();
    for (int p = m_nStartChar; p < m_nEndChar; ++p)
        ClearCharAt(p);
    ShowText();
    // Setting the window text moves the caret, so it is put back where the selection began.
    SetSel(m_nStartChar, m_nStartChar);
}

void CXTMaskEdit::Initialize()
{
    if (!m_strMask.IsEmpty() && m_hWnd)
        ShowText();
}

void CXTMaskEdit::ShowText()
{
    CString current;
    GetWindowText(current);
    if (current != m_strWindowText)
    {
        // Undo holds one step, and it is replaced only when the shown text really changes.
        m_strUndo = current;
        SetWindowText(m_strWindowText);
    }
}

void CXTMaskEdit::ReadSelection()
{
    if (m_hWnd)
        GetSel(m_nStartChar, m_nEndChar);
}

void CXTMaskEdit::MaskCopy()
{
    Copy();
}

void CXTMaskEdit::MaskCut()
{
    Copy();
    ClearSelection();
}

void CXTMaskEdit::MaskUndo()
{
    CString previous = m_strUndo;
    // The two texts change places, so a second undo brings back what the first one removed.
    m_strUndo = m_strWindowText;
    m_strWindowText = previous;
    SetWindowText(m_strWindowText);
}

void CXTMaskEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    Initialize();
}

int CXTMaskEdit::OnCreate(LPCREATESTRUCTA)
{
    if (Default() == -1)
        return -1;
    Initialize();
    return 0;
}

LRESULT CXTMaskEdit::OnSetText(WPARAM, LPARAM lParam)
{
    LRESULT result = Default();
    m_strWindowText = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    return result;
}

LRESULT CXTMaskEdit::OnKillFocus(WPARAM, LPARAM)
{
    // The selection is read before the edit handles the loss of focus.
    ReadSelection();
    return Default();
}
