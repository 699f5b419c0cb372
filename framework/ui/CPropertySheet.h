// A property sheet or wizard over the system's property sheet, run modally by the framework's
// own loop (the system sheet is created modeless), so that an exception thrown by a page's
// handler ends the sheet and is thrown again from DoModal.
#pragma once

#include <vector>

#include <windows.h>

#include <prsht.h>

#include "CWnd.h"

class CPropertyPage;

class CPropertySheet : public CWnd
{
public:
    explicit CPropertySheet(LPCSTR pszCaption = nullptr, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    // The caller may add flags (PSH_WIZARD97, PSH_WATERMARK, PSH_HEADER ...) and bitmaps here.
    // With PSH_HASHELP every page allows help, so the Help button is enabled on each.
    PROPSHEETHEADERA m_psh;

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCSTR lpszText);
    void SetWizardMode();
    void SetWizardButtons(DWORD dwFlags);

    // IDOK after OK, ID_WIZFINISH after a wizard's Finish, IDCANCEL after Cancel, or the code
    // given to EndDialog; -1 when the sheet could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nEndID);

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL ContinueModal() override;
    // Commands (ids from 0x8000) that the sheet does not handle go on to its owner and then to
    // the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo) override;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // The sheet's help context: the active page's (0 without one).
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    // F1 on the sheet's own buttons: the application's help on the active page's context.
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The page's header as the system gets it: with help allowed when the sheet has help.
    PROPSHEETPAGEA PageHeader(const CPropertyPage& page) const;

    std::vector<CPropertyPage*> m_pages;
    CString m_caption;
    CWnd* m_pParentWnd;
    bool m_endedByCall = false;
};

#ifndef ID_WIZFINISH
#define ID_WIZFINISH 0x3025
#endif
