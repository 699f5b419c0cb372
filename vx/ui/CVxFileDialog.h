// The framework's file dialog with a settable caption for its OK button.
#pragma once

#include "CFileDialog.h"

class CVxFileDialog : public CFileDialog
{
public:
    explicit CVxFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                           DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                           CWnd* pParentWnd = nullptr, DWORD dwSize = 0)
        : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd, dwSize)
    {
    }

    virtual void SetOkButtonText(const CString& text) { m_okButtonText = text; }
    virtual CString GetOkButtonText() { return m_okButtonText; }

protected:
    void OnInitDone() override;

private:
    CString m_okButtonText;
};
