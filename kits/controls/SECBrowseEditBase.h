// An edit with a browse button ("...") beside it: attached to an existing edit of a dialog, it
// makes room for the button at the edit's right end; the button runs the browse operation.
#pragma once

#include "CButton.h"
#include "CEdit.h"
#include "CString.h"

class SECBrowseEditBase;

// The "..." button; its click goes to the edit it belongs to.
class SECBrowseButton : public CButton
{
public:
    SECBrowseEditBase* m_pEdit = nullptr;

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()
};

class SECBrowseEditBase : public CEdit
{
public:
    SECBrowseEditBase() = default;

    // Subclasses the dialog's edit nID and creates the button beside it.
    virtual BOOL Initialize(UINT nID, CWnd* pParent);
    void SetDialogTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
    const CString& GetDialogTitle() const { return m_strTitle; }
    CButton& GetBrowseButton() { return m_button; }

    // Runs the chooser and puts its result into the edit.
    virtual void OnBrowse() = 0;

protected:
    CString m_strTitle;
    SECBrowseButton m_button;
};
