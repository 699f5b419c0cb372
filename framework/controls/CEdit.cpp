/*
 * Wraps the Win32 edit control, one message to m_hWnd for nearly every method. Text, selection,
 * undo state and limits are kept by the control, so the methods need a window made by Create.
 * Positions are character indexes counted from zero.
 */
#include "CEdit.h"

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Reads through two 32-bit variables, so positions beyond 65535 come back whole.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}

// Packs the start into the low word and the end into the high word: a selection from 3 to 7 gives
// 0x00070003. Larger positions need the other overload.
DWORD CEdit::GetSel() const
{
    return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETSEL, 0, 0));
}

// 0 and -1 select everything; a start of -1 removes the selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    ::SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    // EM_SETSEL alone does not bring the caret into view.
    if (!bNoScroll)
        ScrollCaret();
}

// With nothing selected, the text is inserted at the caret.
void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo)
{
    ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}

void CEdit::LimitText(int nChars)
{
    ::SendMessageA(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
}

UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0));
}

BOOL CEdit::GetModify() const
{
    return ::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0) != 0;
}

void CEdit::SetModify(BOOL bModified)
{
    ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0);
}

// The result tells success, not the former state.
BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    return ::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0) != 0;
}

DWORD CEdit::GetMargins() const
{
    return static_cast<DWORD>(::SendMessageA(m_hWnd, EM_GETMARGINS, 0, 0));
}

CPoint CEdit::PosFromChar(UINT nChar) const
{
    LRESULT packed = ::SendMessageA(m_hWnd, EM_POSFROMCHAR, nChar, 0);
    // The words are signed: a character scrolled 10 pixels out to the left has 0xFFF6, which must
    // become -10.
    return CPoint(static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed)));
}

void CEdit::ScrollCaret()
{
    ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
}

void CEdit::Copy()
{
    ::SendMessageA(m_hWnd, WM_COPY, 0, 0);
}

void CEdit::Cut()
{
    ::SendMessageA(m_hWnd, WM_CUT, 0, 0);
}

void CEdit::Paste()
{
    ::SendMessageA(m_hWnd, WM_PASTE, 0, 0);
}

void CEdit::Clear()
{
    ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0);
}

BOOL CEdit::Undo()
{
    return ::SendMessageA(m_hWnd, EM_UNDO, 0, 0) != 0;
}

BOOL CEdit::CanUndo() const
{
    return ::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0) != 0;
}

void CEdit::EmptyUndoBuffer()
{
    ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0);
}
