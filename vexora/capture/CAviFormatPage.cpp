#include "CAviFormatPage.h"

#include <new>

#include "CapturePageResource.h"

namespace {

const long kFullInterleave = 2;
const long kDefaultInterleave = 0;

// The master stream choices in combo box order: none, video, audio (-1, 0, 1).
const int kMasterTexts[] = {IDS_MASTER_NONE, IDS_MASTER_VIDEO, IDS_MASTER_AUDIO};

} // namespace

CUnknown* CALLBACK CAviFormatPage::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CAviFormatPage* pPage = new (std::nothrow) CAviFormatPage(pUnk);
    if (pPage == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pPage;
}

CAviFormatPage::CAviFormatPage(LPUNKNOWN pUnk)
    : CBasePropertyPage(NAME("Vexora AVI format page"), pUnk, IDD_FORMAT_PAGE, IDS_FORMAT_PAGE_TITLE), m_pControl(NULL),
      m_master(-1), m_full(false), m_active(false)
{
}

CAviFormatPage::~CAviFormatPage()
{
    ReleaseControl();
}

void CAviFormatPage::ReleaseControl()
{
    if (m_pControl != NULL)
    {
        m_pControl->Release();
        m_pControl = NULL;
    }
}

HRESULT CAviFormatPage::OnConnect(IUnknown* pUnknown)
{
    CheckPointer(pUnknown, E_POINTER);
    ReleaseControl();
    return pUnknown->QueryInterface(IID_IVexoraCapture, reinterpret_cast<void**>(&m_pControl));
}

HRESULT CAviFormatPage::OnDisconnect()
{
    ReleaseControl();
    return S_OK;
}

HRESULT CAviFormatPage::OnActivate()
{
    if (m_pControl == NULL)
    {
        return E_UNEXPECTED;
    }
    // Choices not applied yet survive a new activation.
    if (!m_bDirty)
    {
        long interleave = kDefaultInterleave;
        HRESULT hr = m_pControl->get_MasterStream(&m_master);
        if (SUCCEEDED(hr))
        {
            hr = m_pControl->get_Interleave(&interleave);
        }
        if (FAILED(hr))
        {
            return hr;
        }
        m_full = interleave == kFullInterleave;
    }
    const HWND combo = GetDlgItem(m_Dlg, IDC_FORMAT_MASTER);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int id : kMasterTexts)
    {
        WCHAR text[64] = {};
        LoadStringW(g_hInst, static_cast<UINT>(id), text, ARRAYSIZE(text));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(m_master + 1), 0);
    CheckDlgButton(m_Dlg, IDC_FORMAT_FULL_INTERLEAVE, m_full ? BST_CHECKED : BST_UNCHECKED);
    m_active = true;
    return S_OK;
}

HRESULT CAviFormatPage::OnDeactivate()
{
    m_active = false;
    return S_OK;
}

HRESULT CAviFormatPage::OnApplyChanges()
{
    if (m_pControl == NULL)
    {
        return E_UNEXPECTED;
    }
    HRESULT hr = m_pControl->put_MasterStream(m_master);
    long interleave = kDefaultInterleave;
    if (SUCCEEDED(hr))
    {
        hr = m_pControl->get_Interleave(&interleave);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // Only the check box changes the mode: another mode set on the control stays while the
    // box is left clear.
    if (m_full && interleave != kFullInterleave)
    {
        hr = m_pControl->put_Interleave(kFullInterleave);
    }
    else if (!m_full && interleave == kFullInterleave)
    {
        hr = m_pControl->put_Interleave(kDefaultInterleave);
    }
    return hr;
}

INT_PTR CAviFormatPage::OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_COMMAND && m_active)
    {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == IDC_FORMAT_MASTER && code == CBN_SELCHANGE)
        {
            const LRESULT choice = SendDlgItemMessageW(hwnd, IDC_FORMAT_MASTER, CB_GETCURSEL, 0, 0);
            if (choice != CB_ERR)
            {
                m_master = static_cast<long>(choice) - 1;
                SetPageDirty();
            }
            return TRUE;
        }
        if (id == IDC_FORMAT_FULL_INTERLEAVE && code == BN_CLICKED)
        {
            m_full = IsDlgButtonChecked(hwnd, IDC_FORMAT_FULL_INTERLEAVE) == BST_CHECKED;
            SetPageDirty();
            return TRUE;
        }
    }
    return CBasePropertyPage::OnReceiveMessage(hwnd, uMsg, wParam, lParam);
}
