// The tip of the day: one tip at a time from a text file of tips (one per line), going on after
// a restart where it stopped, starting from the top when the file has changed, and remembering
// whether the user wants tips at start-up. All of it lives in the profile section "Tip".
#pragma once

#include <cstdio>

#include "CButton.h"
#include "CDialog.h"
#include "CFont.h"
#include "CRect.h"
#include "CStatic.h"

class CVxTipOfTheDayDlg : public CDialog
{
public:
    // Reads the profile and opens the tips file at once, so the creator can read m_bStartup
    // before it decides to show the dialog.
    explicit CVxTipOfTheDayDlg(const char* tipsFile, CWnd* pParent = nullptr);
    // Remembers where the next tip starts (when the file is open) and closes the file.
    ~CVxTipOfTheDayDlg() override;

    // Show tips at start-up; bound to the check box.
    BOOL m_bStartup = TRUE;

    virtual void SetFonts(CFont* pHeadingFont, CFont* pTipFont);
    // The next tip line after the current position, going round to the top at the end; empty
    // when the file holds no tip at all.
    virtual void ReadNextTip(CString& tip);
    virtual void SetHeading(const char* heading);
    // The file when it exists, else "tips.txt" (relative to the current folder).
    virtual void SetTipsFile(const char* name);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnPaint();
    void OnNextTip();
    DECLARE_MESSAGE_MAP()

    std::FILE* m_file = nullptr;
    CRect m_frameRect;
    CRect m_leftBand;
    CRect m_rightArea;
    CRect m_tipRect;
    CFont m_headingFont;
    CFont m_tipFont;
    CFont* m_pPaintHeadingFont = nullptr;
    CFont* m_pPaintTipFont = nullptr;
    CString m_heading;
    CString m_tip;
    CString m_tipsFile;
    CButton m_close;
    CButton m_startupCheck;
    CButton m_nextTip;
    CStatic m_frame;

private:
    void ReportTroubleReading();
};
