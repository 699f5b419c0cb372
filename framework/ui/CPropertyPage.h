// One page of a property sheet or wizard, from a dialog resource. The sheet's PSN_ notifications
// arrive as the virtual operations below; its Help button (PSN_HELP) as the help command
// (ID_HELP), which goes on to the application.
#pragma once

#include <windows.h>

#include <prsht.h>

#include "CDialog.h"

class CPropertyPage : public CDialog
{
public:
    // nIDCaption: a string resource for the tab's title (0: the template's caption).
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    PROPSHEETPAGEA m_psp;

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive(); // FALSE keeps the page active
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();   // FALSE refuses the cancel
    virtual LRESULT OnWizardBack(); // 0 the previous page, -1 stay, else a page's template id
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish(); // FALSE keeps the wizard open
    void OnOK() override;
    void OnCancel() override;

    void SetModified(BOOL bChanged = TRUE);
    void CancelToClose();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    static INT_PTR CALLBACK PageDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
    CString m_caption;
};
