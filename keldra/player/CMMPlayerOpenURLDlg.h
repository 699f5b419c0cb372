// The player's Open URL dialog: one edit for the address; OK hands its text to the caller's
// string.
#pragma once

#include "CDialog.h"
#include "CEdit.h"
#include "CString.h"

class CMMPlayerOpenURLDlg : public CDialog
{
public:
    explicit CMMPlayerOpenURLDlg(CWnd* parent);

    // The string that OK fills; a null target throws CVxInvalidArgumentException.
    void SetResultString(CString* target);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CEdit m_url;
    CString* m_result = nullptr;
};
