#include "CPropertySheet.h"

#include "CPropertyPage.h"
#include "CWinApp.h"
#include "KfwCallbacks.h"
#include "KfwMessages.h"
#include "WindowCreateHook.h"

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(WM_HELP, OnHelpInfo)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_caption(pszCaption ? pszCaption : ""), m_pParentWnd(pParentWnd)
{
    m_psh = {};
    m_psh.dwSize = sizeof m_psh;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd)
        DestroyWindow();
}

PROPSHEETPAGEA CPropertySheet::PageHeader(const CPropertyPage& page) const
{
    PROPSHEETPAGEA header = page.m_psp;
    // The system enables the sheet's Help button only on a page that allows help.
    if (m_psh.dwFlags & PSH_HASHELP)
        header.dwFlags |= PSP_HASHELP;
    return header;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    m_pages.push_back(pPage);
    if (m_hWnd)
    {
        const PROPSHEETPAGEA header = PageHeader(*pPage);
        HPROPSHEETPAGE handle = ::CreatePropertySheetPageA(&header);
        ::SendMessageA(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle));
    }
}

int CPropertySheet::GetPageCount() const
{
    return static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == pPage)
            return static_cast<int>(i);
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    HWND tab = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    return tab ? static_cast<int>(::SendMessageA(tab, TCM_GETCURSEL, 0, 0)) : -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    if (m_hWnd)
    {
        HWND page = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
        return dynamic_cast<CPropertyPage*>(FromHandlePermanent(page));
    }
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!m_hWnd)
    {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return static_cast<BOOL>(::SendMessageA(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    int index = GetPageIndex(pPage);
    return index >= 0 && SetActivePage(index);
}

void CPropertySheet::SetTitle(LPCSTR lpszText)
{
    m_caption = lpszText;
    if (m_hWnd)
        ::SendMessageA(m_hWnd, PSM_SETTITLEA, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CPropertySheet::SetWizardMode()
{
    m_psh.dwFlags |= PSH_WIZARD;
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    ::SendMessageA(m_hWnd, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags));
}

INT_PTR CPropertySheet::DoModal()
{
    std::vector<PROPSHEETPAGEA> pages;
    for (CPropertyPage* page : m_pages)
        pages.push_back(PageHeader(*page));
    PROPSHEETHEADERA header = m_psh;
    header.dwFlags |= PSH_PROPSHEETPAGE | PSH_MODELESS;
    header.pszCaption = m_caption;
    header.nPages = static_cast<UINT>(pages.size());
    header.ppsp = pages.data();
    HWND owner = GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    header.hwndParent = owner;
    bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner)
        ::EnableWindow(owner, FALSE);

    struct Cleanup
    {
        CPropertySheet* sheet;
        HWND owner;
        bool enableOwner;
        ~Cleanup()
        {
            if (sheet->m_hWnd)
                ::ShowWindow(sheet->m_hWnd, SW_HIDE);
            if (enableOwner)
                ::EnableWindow(owner, TRUE);
            if (sheet->m_hWnd)
                ::DestroyWindow(sheet->m_hWnd);
            if (sheet->m_hWnd)
                sheet->Detach();
            sheet->m_bContinueModal = false;
        }
    };

    m_nModalResult = -1;
    m_endedByCall = false;
    m_bContinueModal = true;
    bool wizard = (header.dwFlags & (PSH_WIZARD | PSH_WIZARD97 | PSH_WIZARD_LITE)) != 0;
    {
        Cleanup cleanup{this, owner, disabledOwner};
        kfw::HookWindowCreate(this);
        HWND sheet = reinterpret_cast<HWND>(::PropertySheetA(&header));
        kfw::UnhookWindowCreate();
        if (sheet && m_hWnd == sheet && !kfw::HasPendingException())
        {
            RunModalLoop();
            if (!m_endedByCall && m_hWnd)
            {
                LRESULT result = ::SendMessageA(m_hWnd, PSM_GETRESULT, 0, 0);
                m_nModalResult = result > 0 ? (wizard ? ID_WIZFINISH : IDOK) : IDCANCEL;
            }
        }
    }
    kfw::RethrowPendingException();
    return m_nModalResult;
}

void CPropertySheet::EndDialog(int nEndID)
{
    m_endedByCall = true;
    EndModalLoop(nEndID);
}

BOOL CPropertySheet::ContinueModal()
{
    // A modeless system sheet has no current page any more once OK, Finish or Cancel ran.
    return CWnd::ContinueModal() && ::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    LRESULT result = Default();
    OnInitDialog();
    return result;
}

BOOL CPropertySheet::OnInitDialog()
{
    return TRUE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return static_cast<BOOL>(::SendMessageA(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}

BOOL CPropertySheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo)
{
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ||
           RouteCommandToOwnerAndApp(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CPropertySheet::OnCommandHelp(WPARAM, LPARAM)
{
    CPropertyPage* page = GetActivePage();
    return page && page->m_hWnd ? page->SendMessage(WM_COMMANDHELP) : 0;
}

LRESULT CPropertySheet::OnHelpInfo(WPARAM, LPARAM)
{
    CWinApp* app = AfxGetApp();
    return app && app->OnWindowHelp(m_hWnd) ? TRUE : Default();
}
