// A masked edit with its own typing, deletion, navigation and clipboard handling over the kit's
// mask: characters go only to input positions that accept them, deleting writes the default
// (or prompt) character back, and the caret never rests on a literal.
#pragma once

#include "CXTMaskEdit.h"

// The framework's Paste command.
#define ID_EDIT_PASTE 0xE125

class CVxMaskEdit : public CXTMaskEdit
{
public:
    CVxMaskEdit() = default;

    BOOL AcceptChar(char& ch, BOOL bBeep) override;
    void ClearCharAt(int nPos) override;
    void PutCharAt(int nPos, char ch) override;
    void ClearSelection() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual void PasteMasked();

    void SetAcceptHighChars(BOOL bAccept) { m_bAcceptHighChars = bAccept; }

protected:
    BOOL m_bAcceptHighChars = FALSE;

    BOOL IsMaskActive() const { return m_bUseMask && !m_strMask.IsEmpty(); }
    // Replaces the text of the window with the kit's text, marks it modified, caret at nCaret.
    void ShowModified(int nCaret);
    void HandleKey(UINT nChar);

    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    void OnEditPaste();
    DECLARE_MESSAGE_MAP()
};
