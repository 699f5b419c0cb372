/*
 * Reads the connected filter's name, shows it on the page and makes one control act as a web link.
 * OnConnect runs before the dialog is created, so it only builds two strings: m_szAboutStr reaches
 * the dialog at WM_SHOWWINDOW, and m_szURL goes to the shell on a click. Hovering and clicking are
 * both followed through WM_SETCURSOR, with two flags that OnActivate and OnDeactivate clear.
 */
#include "CAboutProperties.h"

#include <shellapi.h>
#include <stdio.h>

#include <new>

#include "AboutResource.h"
#include "KMMCommon.h"

namespace {

const char DEFAULT_PRODUCT_LINE[] = "Kova Multimedia Processor";
const char PORTAL_ADDRESS[] = "http://www.kovatechnologies.com/portal/redirect.asp?SrcOrigin=";
const char LINK_DESTINATION[] = "&Dest=/video-codec.htm";
// A COLORREF is laid out as 0x00BBGGRR, so this is blue 230 with no green or red.
const COLORREF LINK_COLOR = 0xE60000;

} // namespace

// Writes *phr only when the allocation fails; otherwise the caller's value stays as it was.
CUnknown* CALLBACK CAboutProperties::CreateInstance(LPUNKNOWN lpunk, HRESULT* phr)
{
    CUnknown* pPage = new (std::nothrow) CAboutProperties(lpunk);
    if (pPage == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pPage;
}

CAboutProperties::CAboutProperties(LPUNKNOWN lpunk)
    : CBasePropertyPage(NAME("About page"), lpunk, IDD_ABOUT, IDS_ABOUT_TITLE), m_pFilter(NULL), m_hCursor(NULL),
      m_bCursorSet(FALSE), m_bLBDown(FALSE)
{
    lstrcpynA(m_szAboutStr, DEFAULT_PRODUCT_LINE, TEXT_CCH);
    m_szURL[0] = '\0';
}

CAboutProperties::~CAboutProperties()
{
    ReleaseFilter();
}

// Clearing the pointer makes a second call harmless, so OnConnect, OnDisconnect and the destructor
// can all call it.
void CAboutProperties::ReleaseFilter()
{
    if (m_pFilter != NULL)
    {
        m_pFilter->Release();
        m_pFilter = NULL;
    }
}

HRESULT CAboutProperties::OnConnect(IUnknown* pUnknown)
{
    CheckPointer(pUnknown, E_POINTER);
    // Back to the default first, so that a filter without a name does not show the name from an
    // earlier connection.
    lstrcpynA(m_szAboutStr, DEFAULT_PRODUCT_LINE, TEXT_CCH);
    ReleaseFilter();
    if (SUCCEEDED(pUnknown->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&m_pFilter))))
    {
        IKMAVBase* pBase = NULL;
        if (SUCCEEDED(m_pFilter->QueryInterface(IID_IKMAVBase, reinterpret_cast<void**>(&pBase))))
        {
            BSTR name = NULL;
            if (SUCCEEDED(pBase->GetFilterName(&name)) && name != NULL)
            {
                if (WideCharToMultiByte(CP_ACP, 0, name, -1, m_szAboutStr, TEXT_CCH, NULL, NULL) == 0)
                {
                    // Too long for the page: keep what fits.
                    m_szAboutStr[TEXT_CCH - 1] = '\0';
                }
                SysFreeString(name);
            }
            pBase->Release();
        }
        // The filter is needed only while its name is read; no reference is held once OnConnect
        // returns.
        ReleaseFilter();
    }
    else
    {
        m_pFilter = NULL;
    }
    snprintf(m_szURL, TEXT_CCH, "%s%s%s", PORTAL_ADDRESS, m_szAboutStr, LINK_DESTINATION);
    return S_OK;
}

HRESULT CAboutProperties::OnDisconnect()
{
    ReleaseFilter();
    return S_OK;
}

HRESULT CAboutProperties::OnActivate()
{
    m_bCursorSet = FALSE;
    m_bLBDown = FALSE;
    return S_OK;
}

HRESULT CAboutProperties::OnDeactivate()
{
    m_bCursorSet = FALSE;
    m_bLBDown = FALSE;
    return S_OK;
}

// The high word of WM_SETCURSOR's lParam is the mouse message that caused it, which is how button
// presses over the link arrive here. The link opens only when the button goes down and up over it;
// a release elsewhere on the page clears m_bLBDown.
INT_PTR CAboutProperties::OnSetCursor(HWND hwnd, HWND hwndUnder, UINT mouseMsg)
{
    const HWND hwndLink = GetDlgItem(hwnd, IDC_ABOUT_LINK);
    if (hwndUnder == hwndLink)
    {
        if (!m_bCursorSet)
        {
            // The control's class cursor would replace ours on every move.
            SetClassLongPtr(hwndLink, GCLP_HCURSOR, 0);
            // SetCursor returns the cursor shown before, which is put back when the mouse leaves
            // the link.
            m_hCursor = SetCursor(LoadCursor(NULL, IDC_HAND));
            m_bCursorSet = TRUE;
        }
        if (mouseMsg == WM_LBUTTONDOWN)
        {
            m_bLBDown = TRUE;
        }
        else if (mouseMsg == WM_LBUTTONUP && m_bLBDown)
        {
            m_bLBDown = FALSE;
            ShellExecuteA(hwnd, "open", m_szURL, NULL, NULL, SW_SHOWNORMAL);
        }
    }
    else
    {
        if (m_bCursorSet)
        {
            SetCursor(m_hCursor);
            m_bCursorSet = FALSE;
        }
        if (mouseMsg == WM_LBUTTONUP)
        {
            m_bLBDown = FALSE;
        }
    }
    // A dialog procedure passes its WM_SETCURSOR result through DWLP_MSGRESULT; TRUE stops further
    // processing that would set the cursor again.
    SetWindowLongPtr(hwnd, DWLP_MSGRESULT, TRUE);
    return 1;
}

INT_PTR CAboutProperties::OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_SHOWWINDOW:
        SetDlgItemTextA(hwnd, IDC_ABOUT_PRODUCT, m_szAboutStr);
        return 0;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(hwnd, IDC_ABOUT_LINK))
        {
            const HDC hdc = reinterpret_cast<HDC>(wParam);
            SetTextColor(hdc, LINK_COLOR);
            SetBkMode(hdc, TRANSPARENT);
            // The returned brush paints the control's background. It is a system brush, so nobody
            // has to delete it.
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_SETCURSOR:
        return OnSetCursor(hwnd, reinterpret_cast<HWND>(wParam), HIWORD(lParam));
    default:
        break;
    }
    return CBasePropertyPage::OnReceiveMessage(hwnd, uMsg, wParam, lParam);
}
