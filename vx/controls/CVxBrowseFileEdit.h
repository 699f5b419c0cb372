// A file path edit with a browse button that opens the program's file dialog (open or save),
// inside the folder the edit names when it names one, and with its own OK-button caption. The
// process's current directory is the same after browsing as before.
#pragma once

#include "SECBrowseFileEdit.h"

class CVxBrowseFileEdit : public SECBrowseFileEdit
{
public:
    virtual void SetOpenDialog(BOOL bOpen) { m_bOpenDialog = bOpen; }
    virtual BOOL IsOpenDialog() const { return m_bOpenDialog; }
    virtual void SetOkButtonText(const CString& text) { m_strOkText = text; }
    virtual CString GetOkButtonText() const { return m_strOkText; }

    void OnBrowse() override;

protected:
    BOOL m_bOpenDialog = TRUE;
    CString m_strOkText;
};
