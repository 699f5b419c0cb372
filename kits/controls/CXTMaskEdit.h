// An edit whose text follows a mask: input positions (mask characters) take characters that
// the mask allows, the other positions show the literal characters of the template. Derived
// classes do the typing; the kit keeps the state and offers the mask test, the position
// correction and the clipboard operations.
//
// Mask characters: 0 digit, 9 digit or space, # digit, space, + or -, L letter, ? letter or
// space, A letter or digit, a letter, digit or space, & any printable, C any printable or space,
// H hexadecimal digit. Every other mask character is a literal.
#pragma once

#include "CEdit.h"
#include "CString.h"

class CXTMaskEdit : public CEdit
{
public:
    CXTMaskEdit() = default;

    // Mask, literal template (the text when empty) and default text; the text becomes the
    // default text, or the template when there is none.
    BOOL SetEditMask(LPCSTR lpszMask, LPCSTR lpszLiteral, LPCSTR lpszDefault = nullptr);
    void SetPromptChar(char ch);
    char GetPromptChar() const { return m_chPrompt; }
    void SetUseMask(BOOL bUseMask) { m_bUseMask = bUseMask; }
    BOOL IsModified() const { return m_bModified; }

    // Whether the mask allows ch at nPos.
    BOOL CheckChar(char ch, int nPos) const;
    BOOL IsInputPosition(int nPos) const;
    // Moves nPos onto the nearest input position in the direction asked (nPos itself when it is
    // one); FALSE, with a beep when asked, when there is none.
    BOOL CorrectPosition(int& nPos, BOOL bForward, BOOL bBeep);

    void MaskCopy();
    void MaskCut();
    void MaskUndo();

    // The text from nFrom on.
    virtual void GetDigits(CString& strOut, int nFrom);

    // Typing, as the derived class decides.
    virtual BOOL AcceptChar(char& ch, BOOL bBeep);
    virtual void ClearCharAt(int nPos);
    virtual void PutCharAt(int nPos, char ch);
    virtual void ClearSelection();

protected:
    BOOL m_bUseMask = TRUE;
    CString m_strMask;
    CString m_strLiteral;
    CString m_strDefault;
    char m_chPrompt = '_';
    CString m_strWindowText;
    CString m_strUndo;
    int m_nStartChar = 0;
    int m_nEndChar = 0;
    BOOL m_bOverType = FALSE;
    BOOL m_bModified = FALSE;

    // Sets the mask up; runs when the window is created or subclassed.
    virtual void Initialize();
    // Shows m_strWindowText, remembering the text before for undo.
    void ShowText();
    void ReadSelection();

    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCTA lpcs);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
