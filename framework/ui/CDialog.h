// A dialog box from a dialog resource or an in-memory template, modal (DoModal) or modeless
// (Create). The modal run is the framework's own loop, so an exception thrown by any handler
// while the dialog runs ends the dialog and is thrown again from DoModal.
#pragma once

#include "CWnd.h"

class CDialog : public CWnd
{
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modal run from an in-memory template (DLGTEMPLATE or DLGTEMPLATEEX); the template must
    // outlive DoModal.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Runs the dialog; the result given to EndDialog, or -1 when the dialog could not be created.
    // Without a parent, the owner is the main window's last active popup.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // Modeless creation.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Commands (ids from 0x8000) that the dialog does not handle go on to its owner and then to
    // the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo) override;

    void MapDialogRect(LPRECT lpRect) const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

protected:
    LPCSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

    // The template resource of m_lpszTemplateName, or the in-memory one.
    LPCDLGTEMPLATE FindTemplate() const;
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, HWND hWndParent);

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // The dialog's help context: its template's resource id as a resource context (none for an
    // in-memory or named template).
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    // F1: the application's help on the dialog's context (CWinApp::OnWindowHelp), else the
    // system's default (the owner is asked).
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
