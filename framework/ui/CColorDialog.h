// The system's colour dialog: a starting colour, the chosen one, and the sixteen custom colours
// the application keeps while it runs.
#pragma once

#include <windows.h>

#include <commdlg.h>

class CWnd;

class CColorDialog
{
public:
    // CC_RGBINIT is added when clrInit is given.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    virtual ~CColorDialog() = default;
    CColorDialog(const CColorDialog&) = delete;
    CColorDialog& operator=(const CColorDialog&) = delete;

    CHOOSECOLORA m_cc;

    // IDOK with the chosen colour, IDCANCEL when the user cancelled.
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    // The application's custom colours, shared by every colour dialog.
    static COLORREF* GetSavedCustomColors();

private:
    CWnd* m_pParentWnd;
};
