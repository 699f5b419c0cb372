// The player's Open URL dialog: one edit for the address; OK hands its text to the caller's
// string. The library's build offers no Help: its OK and Cancel close up to the right edge.
#pragma once

#include "CDialog.h"
#include "CEdit.h"
#include "CString.h"
#include "MMPlayerBuild.h"

class CMMPlayerOpenURLDlg : public CDialog
{
public:
    explicit CMMPlayerOpenURLDlg(CWnd* parent, MMPlayerBuild build = MMPlayerBuild::Program);

    // The string that OK fills; a null target throws CVxInvalidArgumentException.
    void SetResultString(CString* target);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void RemoveHelp();

    MMPlayerBuild m_build;
    CEdit m_url;
    CString* m_result = nullptr;
};
