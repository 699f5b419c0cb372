/*
 * Edits masked text in m_strWindowText and then copies it to the window through ShowModified, so
 * the edit's own typing and deleting is mostly bypassed. PreTranslateMessage takes the clipboard
 * and undo shortcuts first, HandleKey does deletion, space and caret movement, and OnChar places
 * printable characters. ReadSelection refreshes m_nStartChar and m_nEndChar, which the handlers
 * rely on, so it has to run before they are used and again after Default has moved the caret.
 * Without an active mask, keys and characters go to the base class unchanged.
 */
#include "CVxMaskEdit.h"

#include "VxClipboardText.h"

BEGIN_MESSAGE_MAP(CVxMaskEdit, CXTMaskEdit)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_CHAR, OnChar)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
END_MESSAGE_MAP()

namespace {

void Beep()
{
    ::MessageBeep(static_cast<UINT>(-1));
}

bool IsPrintable(char ch)
{
    return static_cast<unsigned char>(ch) >= 32;
}

} // namespace

BOOL CVxMaskEdit::AcceptChar(char& ch, BOOL bBeep)
{
    if (static_cast<unsigned char>(ch) > 127 && !m_bAcceptHighChars)
        return FALSE;
    // Control characters pass without a mask test, because they are never stored at a position;
    // OnChar hands them to the edit.
    if (!IsPrintable(ch))
        return TRUE;
    ReadSelection();
    int pos = m_nStartChar;
    if (CorrectPosition(pos, TRUE, FALSE) && pos < m_strMask.GetLength() && CheckChar(ch, pos))
        return TRUE;
    if (bBeep)
        Beep();
    return FALSE;
}

void CVxMaskEdit::ClearCharAt(int nPos)
{
    if (nPos < 0 || nPos >= m_strLiteral.GetLength())
        return;
    // The default text may be shorter than the mask: with a default of 2 characters, position 1
    // gets its default back and position 3 gets the prompt.
    char replacement = m_strDefault.IsEmpty() || nPos >= m_strDefault.GetLength() ? m_chPrompt : m_strDefault[nPos];
    int at = nPos;
    if (CorrectPosition(at, TRUE, FALSE) && at < m_strWindowText.GetLength())
        m_strWindowText.SetAt(at, replacement);
}

void CVxMaskEdit::PutCharAt(int nPos, char ch)
{
    if (nPos < 0 || nPos >= m_strLiteral.GetLength() || nPos >= m_strWindowText.GetLength())
        return;
    if (AcceptChar(ch, FALSE) && IsInputPosition(nPos))
        m_strWindowText.SetAt(nPos, ch);
}

void CVxMaskEdit::ClearSelection()
{
    ReadSelection();
    if (m_nStartChar == m_nEndChar)
        return;
    bool anything = false;
    for (int p = m_nStartChar; p < m_strWindowText.GetLength() && !anything; ++p)
        anything = IsInputPosition(p) && m_strWindowText[p] != m_chPrompt;
    // When the input positions from the selection start to the end of the text hold nothing but
    // prompts, there is nothing to delete, so the text and the modified flag stay untouched.
    if (!anything)
    {
        Beep();
        return;
    }
    int start = m_nStartChar;
    for (int p = m_nStartChar; p < m_nEndChar; ++p)
    {
        if (IsInputPosition(p))
            ClearCharAt(p);
    }
    ShowModified(start);
}

void CVxMaskEdit::ShowModified(int nCaret)
{
    m_bModified = TRUE;
    ShowText();
    SetSel(nCaret, nCaret);
}

LRESULT CVxMaskEdit::OnChar(WPARAM wParam, LPARAM)
{
    if (!IsMaskActive())
        return Default();
    UINT code = static_cast<UINT>(wParam);
    // The key-down handler deals with the keys that produce these codes.
    if (code == 8 || code == 32 || (code >= 35 && code <= 40) || code == 46)
        return 0;
    char ch = static_cast<char>(code);
    if (!AcceptChar(ch, TRUE))
        return 0;
    if (!IsPrintable(ch))
    {
        LRESULT result = Default();
        // Default may have changed the window's text, so the stored copy is read back to keep the
        // two equal.
        GetWindowText(m_strWindowText);
        return result;
    }
    ReadSelection();
    if (m_nStartChar >= m_strLiteral.GetLength())
    {
        Beep();
        return 0;
    }
    int start = m_nStartChar;
    int end = m_nEndChar;
    // Selected input positions get their default or prompt characters back before the new one is
    // placed; literals are stepped over and the text keeps its length.
    for (int p = start; p < end; ++p)
    {
        if (IsInputPosition(p))
            ClearCharAt(p);
    }
    int pos = start;
    if (!CorrectPosition(pos, TRUE, TRUE))
        return 0;
    // In overtype mode without a selection the character is written directly, as AcceptChar has
    // already passed it; otherwise PutCharAt tests it again and refuses positions that take no
    // input.
    if (m_bOverType && start == end)
        m_strWindowText.SetAt(pos, ch);
    else
        PutCharAt(pos, ch);
    ++pos;
    // The caret moves on from the written character to where the next one can go; at the end of
    // the text it simply stays there.
    if (pos < m_strWindowText.GetLength())
        CorrectPosition(pos, TRUE, FALSE);
    ShowModified(pos);
    return 0;
}

void CVxMaskEdit::HandleKey(UINT nChar)
{
    ReadSelection();
    int start = m_nStartChar;
    int end = m_nEndChar;
    int templateLength = m_strLiteral.GetLength();
    bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (nChar)
    {
    case VK_BACK:
        if (start == end && start > 0 && start <= templateLength)
        {
            // Backspace works on the character before the caret: with the caret at 5 it starts
            // from index 4, and CorrectPosition may move it from there.
            int pos = start - 1;
            if (!CorrectPosition(pos, FALSE, TRUE))
                return;
            char replacement =
                m_strDefault.IsEmpty() || pos >= m_strDefault.GetLength() ? m_chPrompt : m_strDefault[pos];
            m_strWindowText.SetAt(pos, replacement);
            ShowModified(pos);
        }
        else if (start != end)
        {
            ClearSelection();
        }
        else
        {
            Beep();
        }
        return;
    case VK_SPACE:
    {
        int pos = start;
        if (!CorrectPosition(pos, TRUE, TRUE))
            return;
        if (pos >= templateLength)
        {
            Beep();
            return;
        }
        // Where the mask refuses a space, the prompt is written instead, so the key erases the
        // character and still advances the caret.
        m_strWindowText.SetAt(pos, CheckChar(' ', pos) ? ' ' : m_chPrompt);
        ShowModified(pos + 1);
        return;
    }
    case VK_DELETE:
        if (start != end)
        {
            ClearSelection();
        }
        else
        {
            // Deleting at a plain caret resets one character in place; the characters after it do
            // not move up, since each belongs to its own mask position.
            int pos = start;
            if (!CorrectPosition(pos, TRUE, TRUE))
                return;
            ClearCharAt(pos);
            ShowModified(pos);
        }
        return;
    case VK_END:
    case VK_RIGHT:
    case VK_DOWN:
    {
        Default();
        // The edit moves the caret first, and the result is then read back and corrected. The
        // caret is set again only if the correction lies before it; with Shift held, the start of
        // the selection is kept.
        ReadSelection();
        int pos = m_nEndChar;
        if (CorrectPosition(pos, TRUE, FALSE) && pos < m_nEndChar)
            SetSel(shift ? m_nStartChar : pos, pos);
        return;
    }
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    {
        Default();
        ReadSelection();
        int pos = m_nStartChar;
        if (CorrectPosition(pos, nChar == VK_HOME, FALSE) && pos > m_nStartChar)
            SetSel(pos, shift ? m_nEndChar : pos);
        return;
    }
    default:
        Default();
        return;
    }
}

LRESULT CVxMaskEdit::OnKeyDown(WPARAM wParam, LPARAM)
{
    if (!IsMaskActive())
        return Default();
    HandleKey(static_cast<UINT>(wParam));
    return 0;
}

BOOL CVxMaskEdit::PreTranslateMessage(MSG* pMsg)
{
    if (!IsMaskActive() || pMsg->message != WM_KEYDOWN)
        return CXTMaskEdit::PreTranslateMessage(pMsg);
    UINT key = static_cast<UINT>(pMsg->wParam);
    bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (key == VK_SUBTRACT || key == '-')
    {
        // The character is sent directly, and returning TRUE keeps the key-down from being
        // translated into a second one.
        SendMessage(WM_CHAR, '-');
        return TRUE;
    }
    if (key == VK_ADD || key == '+')
    {
        SendMessage(WM_CHAR, '+');
        return TRUE;
    }
    if (control)
    {
        switch (key)
        {
        case 'C':
            MaskCopy();
            return TRUE;
        case 'V':
            PasteMasked();
            return TRUE;
        case 'X':
            MaskCut();
            return TRUE;
        case 'Z':
            MaskUndo();
            return TRUE;
        default:
            break;
        }
    }
    return CXTMaskEdit::PreTranslateMessage(pMsg);
}

void CVxMaskEdit::PasteMasked()
{
    ReadSelection();
    // The start is kept because ClearSelection may collapse the selection, and the caret returns
    // to this position after the paste.
    int start = m_nStartChar;
    ClearSelection();
    CString clip;
    VxGetClipboardText(m_hWnd, clip);
    int pos = start;
    for (int i = 0; i < clip.GetLength() && pos < m_strWindowText.GetLength(); ++i)
    {
        char ch = clip[i];
        if (!AcceptChar(ch, FALSE))
            continue;
        PutCharAt(pos, ch);
        ++pos;
    }
    ShowModified(start);
}

void CVxMaskEdit::OnEditPaste()
{
    if (IsMaskActive())
        PasteMasked();
    else
        SendMessage(WM_PASTE);
}
