// A static text that is a link: underlined in the link colour, a hand cursor over it, and a click
// opens its target (its URL, or its text when it has none) with the shell's "open".
#pragma once

#include "CFont.h"
#include "CStatic.h"
#include "CString.h"

class CXTHyperLink : public CStatic
{
public:
    // The shell's open function (ShellExecuteA's form), replaceable so that a test can see what
    // a click opens without starting a browser.
    typedef HINSTANCE(WINAPI* ShellOpenFunction)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    // Returns the function it replaces.
    static ShellOpenFunction SetShellOpenFunction(ShellOpenFunction pfnOpen);

    CXTHyperLink() = default;
    ~CXTHyperLink() override;

    void SetURL(LPCSTR lpszURL) { m_url = lpszURL; }
    CString GetURL() const;
    // Opens the target; TRUE when the shell took it.
    BOOL OpenTarget();

    static const COLORREF kLinkColor = RGB(0, 0, 255);

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCTA lpcs);
    HBRUSH CtlColor(HDC hDC, HWND hWnd, UINT message);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    void OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    CString m_url;
    CFont m_linkFont;

    // Clicks notify the parent; the font becomes the underlined form of the control's font.
    void MakeLink();
};
