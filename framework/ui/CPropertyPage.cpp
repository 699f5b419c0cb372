/*
 * Makes a dialog usable as a page of a property sheet or wizard. The constructor describes the
 * page in m_psp, the sheet creates the window from it, and PageDialogProc attaches the object when
 * WM_INITDIALOG arrives. From then on the sheet's notifications reach OnNotify, which calls a
 * virtual method and translates its answer into the code the sheet expects.
 */
#include "CPropertyPage.h"

#include "CWinApp.h"
#include "KfwCallbacks.h"
#include "KfwMessages.h"

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate)
{
    m_psp = {};
    m_psp.dwSize = sizeof m_psp;
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.pszTemplate = MAKEINTRESOURCEA(nIDTemplate);
    m_psp.pfnDlgProc = PageDialogProc;
    // The sheet hands this pointer back at WM_INITDIALOG, so the object must stay at its address
    // for as long as the sheet uses the page.
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (nIDCaption)
    {
        char caption[256] = "";
        ::LoadStringA(AfxGetResourceHandle(), nIDCaption, caption, sizeof caption);
        // pszTitle is just a pointer, so the text lives in the member and not in the local buffer.
        // Without PSP_USETITLE the sheet takes the title from the template.
        m_caption = caption;
        m_psp.pszTitle = m_caption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

// The sheet creates the page window itself; the page object takes it over when it sees
// WM_INITDIALOG, whose lParam is the sheet's copy of m_psp.
INT_PTR CALLBACK CPropertyPage::PageDialogProc(HWND hDlg, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    try
    {
        CPropertyPage* page = reinterpret_cast<CPropertyPage*>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
        if (!page->SubclassWindow(hDlg))
            return FALSE;
        return page->OnInitDialog();
    }
    catch (...)
    {
        // Stored instead of passed on, because the caller is system code.
        kfw::StoreCallbackException();
        return FALSE;
    }
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    LRESULT result = 0;
    switch (header->code)
    {
    case PSN_SETACTIVE:
        // The virtual methods return TRUE for consent, while the sheet wants a nonzero value for
        // refusal, hence the reversed answers here and below.
        result = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        result = OnKillActive() ? FALSE : TRUE;
        break;
    case PSN_APPLY:
        result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        result = OnQueryCancel() ? FALSE : TRUE;
        break;
    case PSN_WIZBACK:
        // Passed on unchanged: 0 moves to the neighboring page, -1 stays, and another value names
        // the page to go to.
        result = OnWizardBack();
        break;
    case PSN_WIZNEXT:
        result = OnWizardNext();
        break;
    case PSN_WIZFINISH:
        result = OnWizardFinish() ? FALSE : TRUE;
        break;
    case PSN_HELP:
        // The sheet's Help button: the help command, which goes on to the application.
        SendMessage(WM_COMMAND, ID_HELP);
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // The sheet reads the answer where a dialog procedure leaves it.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
    *pResult = result;
    return TRUE;
}

BOOL CPropertyPage::OnSetActive()
{
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // A failed validation returns FALSE, and the sheet then keeps this page active with the
    // refused control focused.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    // The members are already up to date: the sheet sends PSN_KILLACTIVE to the active page before
    // PSN_APPLY.
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

// Empty on purpose, like OnCancel below: CDialog's versions would end the dialog, but the page
// window belongs to the sheet.
void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    // The sheet tracks changes per page, so it needs the page's handle to decide whether its Apply
    // button is enabled.
    HWND sheet = ::GetParent(m_hWnd);
    ::SendMessageA(sheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose()
{
    ::SendMessageA(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    return FALSE; // the sheet runs the keyboard of its pages
}
