/*
 * Lets the user choose the AVI master stream and full interleaving, and holds both choices until
 * they are applied. OnConnect takes hold of either a capture control or an AVI writer, and the
 * read and write helpers go to whichever is held. OnActivate loads the object's settings and fills
 * the controls, OnReceiveMessage copies the user's changes into m_master and m_full, and
 * OnApplyChanges writes these back. m_active marks the time during which control messages count.
 */
#include "CAviFormatPage.h"

#include <new>

#include "CapturePageResource.h"
#include "VexoraValues.h"

namespace {

// The master stream choices in combo box order: none, video, audio (-1, 0, 1).
const int kMasterTexts[] = {IDS_MASTER_NONE, IDS_MASTER_VIDEO, IDS_MASTER_AUDIO};

} // namespace

// Writes *phr only when the allocation fails, so the caller must pass it in holding a success
// code.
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
      m_pMux(NULL), m_pInterleaving(NULL), m_master(-1), m_full(false), m_active(false)
{
}

CAviFormatPage::~CAviFormatPage()
{
    ReleaseControl();
}

// Nulling each pointer lets OnConnect, OnDisconnect and the destructor call this one after another
// without releasing anything twice.
void CAviFormatPage::ReleaseControl()
{
    if (m_pInterleaving != NULL)
    {
        m_pInterleaving->Release();
        m_pInterleaving = NULL;
    }
    if (m_pMux != NULL)
    {
        m_pMux->Release();
        m_pMux = NULL;
    }
    if (m_pControl != NULL)
    {
        m_pControl->Release();
        m_pControl = NULL;
    }
}

// The object is asked for IVexoraCapture first, and only one without it is tried as an AVI writer.
// A null object is refused before the old one is let go.
HRESULT CAviFormatPage::OnConnect(IUnknown* pUnknown)
{
    CheckPointer(pUnknown, E_POINTER);
    ReleaseControl();
    if (SUCCEEDED(pUnknown->QueryInterface(IID_IVexoraCapture, reinterpret_cast<void**>(&m_pControl))))
    {
        return S_OK;
    }
    HRESULT hr = pUnknown->QueryInterface(IID_IConfigAviMux, reinterpret_cast<void**>(&m_pMux));
    if (SUCCEEDED(hr))
    {
        hr = pUnknown->QueryInterface(IID_IConfigInterleaving, reinterpret_cast<void**>(&m_pInterleaving));
    }
    // A writer must offer both interfaces. With only the first, m_pMux is dropped again, so
    // ReadSettings can use m_pInterleaving whenever m_pMux is set.
    if (FAILED(hr))
    {
        ReleaseControl();
    }
    return hr;
}

HRESULT CAviFormatPage::ReadSettings(long& master, long& interleave)
{
    if (m_pControl != NULL)
    {
        const HRESULT hr = m_pControl->get_MasterStream(&master);
        return SUCCEEDED(hr) ? m_pControl->get_Interleave(&interleave) : hr;
    }
    if (m_pMux == NULL)
    {
        return E_UNEXPECTED;
    }
    LONG stream = -1;
    InterleavingMode mode = INTERLEAVE_NONE;
    HRESULT hr = m_pMux->GetMasterStream(&stream);
    if (SUCCEEDED(hr))
    {
        hr = m_pInterleaving->get_Mode(&mode);
    }
    master = stream;
    interleave = static_cast<long>(mode);
    return hr;
}

HRESULT CAviFormatPage::WriteMaster(long master)
{
    if (m_pControl != NULL)
    {
        return m_pControl->put_MasterStream(master);
    }
    return m_pMux != NULL ? m_pMux->SetMasterStream(master) : E_UNEXPECTED;
}

HRESULT CAviFormatPage::WriteInterleave(long interleave)
{
    if (m_pControl != NULL)
    {
        return m_pControl->put_Interleave(interleave);
    }
    return m_pInterleaving != NULL ? m_pInterleaving->put_Mode(static_cast<InterleavingMode>(interleave))
                                   : E_UNEXPECTED;
}

HRESULT CAviFormatPage::OnDisconnect()
{
    ReleaseControl();
    return S_OK;
}

HRESULT CAviFormatPage::OnActivate()
{
    // Choices not applied yet survive a new activation.
    if (!m_bDirty)
    {
        long interleave = VexoraDefaultInterleave;
        const HRESULT hr = ReadSettings(m_master, interleave);
        if (FAILED(hr))
        {
            return hr;
        }
        m_full = interleave == VexoraFullInterleave;
    }
    const HWND combo = GetDlgItem(m_Dlg, IDC_FORMAT_MASTER);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int id : kMasterTexts)
    {
        WCHAR text[64] = {};
        LoadStringW(g_hInst, static_cast<UINT>(id), text, ARRAYSIZE(text));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Rows run one ahead of the stream numbers: -1 selects row 0 and 1 selects row 2. A number
    // outside -1 to 1 has no row and leaves nothing selected.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(m_master + 1), 0);
    CheckDlgButton(m_Dlg, IDC_FORMAT_FULL_INTERLEAVE, m_full ? BST_CHECKED : BST_UNCHECKED);
    // Set last, so that a WM_COMMAND arriving while the controls are being filled goes to the base
    // class and does not mark the page dirty.
    m_active = true;
    return S_OK;
}

HRESULT CAviFormatPage::OnDeactivate()
{
    m_active = false;
    return S_OK;
}

// The current mode is read afresh because it decides whether a new one is written; the master
// stream is written whether or not it changed. If the read or the master write fails, the mode is
// left alone.
HRESULT CAviFormatPage::OnApplyChanges()
{
    long master = -1;
    long interleave = VexoraDefaultInterleave;
    HRESULT hr = ReadSettings(master, interleave);
    if (SUCCEEDED(hr))
    {
        hr = WriteMaster(m_master);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // Only the check box changes the mode: another mode set before stays while the box is left
    // clear.
    if (m_full && interleave != VexoraFullInterleave)
    {
        hr = WriteInterleave(VexoraFullInterleave);
    }
    else if (!m_full && interleave == VexoraFullInterleave)
    {
        hr = WriteInterleave(VexoraDefaultInterleave);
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
            // With no row selected the answer is CB_ERR, which is -1 and would otherwise be stored
            // as master stream -2.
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
