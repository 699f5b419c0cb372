// The prompt shown when a target file exists: Replace, Skip (Reuse in mode 2), Rename and Abort,
// an "A&pply to all" box, sized to its message.
#pragma once

#include "CButton.h"
#include "CDialog.h"
#include "CRichEditCtrl.h"
#include "CStatic.h"

class CVxOverwriteDlg : public CDialog
{
public:
    explicit CVxOverwriteDlg(CWnd* pParent);

    // 0: all four answers and "A&pply to all"; 1: Replace, Rename and Abort; 2: Replace, Reuse,
    // Rename and Abort with the codes 16 and 32, no "A&pply to all".
    void SetMode(int mode) { m_mode = mode; }
    void SetTexts(const char* caption, const char* message);

    BOOL OnInitDialog() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void OnSkip();
    void OnRename();
    DECLARE_MESSAGE_MAP()

private:
    void EndWith(int code);
    int ScaleX(int units) const { return units * m_scale.cx / 1000; }
    int ScaleY(int units) const { return units * m_scale.cy / 1000; }

    CButton m_abort;
    CButton m_rename;
    CButton m_skip;
    CButton m_replace;
    CButton m_applyToAll;
    CStatic m_iconCtrl;
    CStatic m_line;
    CRichEditCtrl m_textCtrl;
    CString m_message;
    CString m_caption;
    SIZE m_textSize = {0, 0};
    SIZE m_scale = {0, 0};
    int m_leftMargin = 10;
    int m_rightMargin = 10;
    int m_topMargin = 10;
    int m_bottomMargin = 7;
    int m_iconTextGap = 10;
    int m_textButtonGap = 7;
    int m_buttonGap = 7;
    int m_mode = 0;
};
