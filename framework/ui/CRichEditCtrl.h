// A rich-edit control (version 2 or later, 8-bit text).
#pragma once

#include <windows.h>

#include <richedit.h>

#include "CWnd.h"

class CRichEditCtrl : public CWnd
{
public:
    // Loads the rich-edit library on first use.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
    DWORD SetEventMask(DWORD dwEventMask);
    DWORD GetEventMask() const;
    long StreamIn(int nFormat, EDITSTREAM& es);
    void RequestResize();
    void SetRect(LPCRECT lpRect);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void SetSel(long nStartChar, long nEndChar);
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
    long GetTextLength() const;
    int GetLineCount() const;
    void LimitText(long nChars = 0);
};
