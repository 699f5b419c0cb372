/*
 * Runs a property page as a modeless dialog inside the frame of a page site. The site is set
 * first, SetObjects then hands over the object, and Activate creates the dialog with a pointer to
 * the page, which DialogProc stores in the window and uses to route later messages to
 * OnReceiveMessage. Changes are marked through SetPageDirty and written by Apply, which needs both
 * an object and a site. Code of the derived page called from Activate, Deactivate, SetObjects,
 * Apply and DialogProc is wrapped, so its exceptions do not reach the caller.
 */
#include "CBasePropertyPage.h"

namespace {

const int TITLE_MAX_CCH = 256;

} // namespace

CBasePropertyPage::CBasePropertyPage(LPCTSTR pName, LPUNKNOWN pUnk, int DialogId, int TitleId)
    : CUnknown(pName, pUnk), m_hwnd(NULL), m_Dlg(NULL), m_pPageSite(NULL), m_bObjectSet(FALSE), m_bDirty(FALSE),
      m_TitleId(TitleId), m_DialogId(DialogId)
{
}

CBasePropertyPage::~CBasePropertyPage()
{
    if (m_hwnd != NULL)
    {
        DestroyWindow(m_hwnd);
    }
    if (m_pPageSite != NULL)
    {
        m_pPageSite->Release();
    }
}

STDMETHODIMP CBasePropertyPage::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IPropertyPage)
    {
        return GetInterface(static_cast<IPropertyPage*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

INT_PTR CALLBACK CBasePropertyPage::DialogProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    try
    {
        CBasePropertyPage* pPage = NULL;
        if (uMsg == WM_INITDIALOG)
        {
            pPage = reinterpret_cast<CBasePropertyPage*>(lParam);
            // Keeps the page pointer with the window, since only WM_INITDIALOG carries it in
            // lParam.
            SetWindowLongPtr(hwnd, DWLP_USER, lParam);
            // GetPageInfo creates its dialog with a parameter of 0; such a window has no page
            // behind it and gets default handling throughout.
            if (pPage == NULL)
            {
                return TRUE;
            }
            // Set here because WM_INITDIALOG arrives before CreateDialogParam returns, when m_hwnd
            // is still NULL; message handlers can use m_Dlg from this moment.
            pPage->m_Dlg = hwnd;
        }
        else
        {
            pPage = reinterpret_cast<CBasePropertyPage*>(GetWindowLongPtr(hwnd, DWLP_USER));
            // Some messages arrive before WM_INITDIALOG, when no pointer has been stored yet;
            // FALSE leaves them to the dialog manager.
            if (pPage == NULL)
            {
                return FALSE;
            }
        }
        return pPage->OnReceiveMessage(hwnd, uMsg, wParam, lParam);
    }
    catch (...)
    {
        return FALSE;
    }
}

INT_PTR CBasePropertyPage::OnReceiveMessage(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

void CBasePropertyPage::SetPageDirty()
{
    m_bDirty = TRUE;
    if (m_pPageSite != NULL)
    {
        m_pPageSite->OnStatusChange(PROPPAGESTATUS_DIRTY);
    }
}

// A site can only be set when there is none and cleared when there is one. Replacing a site
// therefore takes two calls, with NULL in between.
STDMETHODIMP CBasePropertyPage::SetPageSite(LPPROPERTYPAGESITE pPageSite)
{
    if (pPageSite != NULL)
    {
        if (m_pPageSite != NULL)
        {
            return E_UNEXPECTED;
        }
        m_pPageSite = pPageSite;
        m_pPageSite->AddRef();
    }
    else
    {
        if (m_pPageSite == NULL)
        {
            return E_UNEXPECTED;
        }
        m_pPageSite->Release();
        m_pPageSite = NULL;
    }
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::Activate(HWND hwndParent, LPCRECT prect, BOOL)
{
    CheckPointer(prect, E_POINTER);
    if (m_hwnd != NULL)
    {
        return E_UNEXPECTED;
    }
    try
    {
        m_hwnd = CreateDialogParam(g_hInst, MAKEINTRESOURCE(m_DialogId), hwndParent, DialogProc,
                                   reinterpret_cast<LPARAM>(this));
        if (m_hwnd == NULL)
        {
            return E_OUTOFMEMORY;
        }
        // Controls are filled and the window placed before it is shown, so the user does not see
        // an empty or misplaced page.
        OnActivate();
        Move(prect);
        return Show(SW_SHOWNORMAL);
    }
    catch (...)
    {
        return E_FAIL;
    }
}

STDMETHODIMP CBasePropertyPage::Deactivate()
{
    if (m_hwnd == NULL)
    {
        return E_UNEXPECTED;
    }
    try
    {
        // Runs while the window still exists, so the derived page can read its controls. Neither
        // its result nor an exception stops the window from being destroyed.
        OnDeactivate();
    }
    catch (...)
    {
    }
    DestroyWindow(m_hwnd);
    m_hwnd = NULL;
    m_Dlg = NULL;
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::GetPageInfo(LPPROPPAGEINFO pPageInfo)
{
    CheckPointer(pPageInfo, E_POINTER);
    WCHAR title[TITLE_MAX_CCH];
    // A missing title string gives an empty title rather than an error.
    if (LoadStringW(g_hInst, m_TitleId, title, TITLE_MAX_CCH) == 0)
    {
        title[0] = L'\0';
    }
    // Bytes with the terminator: a title of 4 characters takes (4 + 1) * 2 = 10. It is task
    // memory, which the caller frees.
    const size_t cb = (lstrlenW(title) + 1) * sizeof(WCHAR);
    LPOLESTR pszTitle = static_cast<LPOLESTR>(CoTaskMemAlloc(cb));
    if (pszTitle == NULL)
    {
        return E_OUTOFMEMORY;
    }
    CopyMemory(pszTitle, title, cb);

    // The page's size in pixels, from a hidden instance of its dialog.
    SIZE size = {0, 0};
    HWND hwnd = CreateDialogParam(g_hInst, MAKEINTRESOURCE(m_DialogId), GetDesktopWindow(), DialogProc, 0);
    if (hwnd != NULL)
    {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        // Width and height are differences of screen edges: left 100 and right 420 give 320. If
        // the dialog could not be created, the size stays 0 by 0.
        size.cx = rc.right - rc.left;
        size.cy = rc.bottom - rc.top;
        DestroyWindow(hwnd);
    }

    pPageInfo->cb = sizeof(PROPPAGEINFO);
    pPageInfo->pszTitle = pszTitle;
    pPageInfo->size = size;
    pPageInfo->pszDocString = NULL;
    pPageInfo->pszHelpFile = NULL;
    pPageInfo->dwHelpContext = 0;
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::SetObjects(ULONG cObjects, LPUNKNOWN* ppUnk)
{
    try
    {
        if (cObjects == 1)
        {
            if (ppUnk == NULL || *ppUnk == NULL)
            {
                return E_POINTER;
            }
            // Lets Apply go ahead; it is set before OnConnect runs and stays set whatever
            // OnConnect returns.
            m_bObjectSet = TRUE;
            return OnConnect(*ppUnk);
        }
        if (cObjects == 0)
        {
            m_bObjectSet = FALSE;
            return OnDisconnect();
        }
        return E_UNEXPECTED;
    }
    catch (...)
    {
        return E_FAIL;
    }
}

STDMETHODIMP CBasePropertyPage::Show(UINT nCmdShow)
{
    if (m_hwnd == NULL)
    {
        return E_UNEXPECTED;
    }
    if (nCmdShow != SW_SHOW && nCmdShow != SW_SHOWNORMAL && nCmdShow != SW_HIDE)
    {
        return E_INVALIDARG;
    }
    ShowWindow(m_hwnd, static_cast<int>(nCmdShow));
    InvalidateRect(m_hwnd, NULL, TRUE);
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::Move(LPCRECT prect)
{
    CheckPointer(prect, E_POINTER);
    if (m_hwnd == NULL)
    {
        return E_UNEXPECTED;
    }
    // MoveWindow wants a width and height, not edges: left 5 and right 305 become a width of 300.
    MoveWindow(m_hwnd, prect->left, prect->top, prect->right - prect->left, prect->bottom - prect->top, TRUE);
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::Apply()
{
    if (!m_bObjectSet || m_pPageSite == NULL)
    {
        return E_UNEXPECTED;
    }
    if (!m_bDirty)
    {
        return S_OK;
    }
    try
    {
        const HRESULT hr = OnApplyChanges();
        // The mark is cleared only after success, so a failed Apply leaves the page dirty and can
        // be tried again.
        if (SUCCEEDED(hr))
        {
            m_bDirty = FALSE;
        }
        return hr;
    }
    catch (...)
    {
        return E_FAIL;
    }
}
