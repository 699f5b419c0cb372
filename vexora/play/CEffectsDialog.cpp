#include "CEffectsDialog.h"

#include <string>

#include "FilterPages.h"
#include "ToolkitResource.h"

namespace {

std::wstring FriendlyNameOf(IVexoraDeviceEntry* pEntry, HRESULT* phr)
{
    BSTR text = NULL;
    *phr = pEntry->get_FriendlyName(&text);
    std::wstring name = text != NULL ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return name;
}

VARIANT AtTheEnd()
{
    VARIANT position;
    VariantInit(&position);
    position.vt = VT_I4;
    position.lVal = -1;
    return position;
}

} // namespace

CEffectsDialog::CEffectsDialog(Kind kind, IVexoraProcessorList* pRegistered, IVexoraProcessorList* pSelected,
                               IEffectFilterSource* pFilters)
    : m_kind(kind), m_registered(pRegistered), m_selected(pSelected), m_pFilters(pFilters), m_hwnd(NULL),
      m_failure(S_OK)
{
}

HRESULT CEffectsDialog::Show(HWND owner)
{
    if (!m_registered || !m_selected || m_pFilters == NULL)
    {
        return E_POINTER;
    }
    m_failure = S_OK;
    const INT_PTR result =
        DialogBoxParamW(g_hInst, MAKEINTRESOURCEW(IDD_EFFECTS), owner, DialogProc, reinterpret_cast<LPARAM>(this));
    if (result == -1)
    {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    return m_failure;
}

INT_PTR CALLBACK CEffectsDialog::DialogProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CEffectsDialog* pThis = NULL;
    if (uMsg == WM_INITDIALOG)
    {
        pThis = reinterpret_cast<CEffectsDialog*>(lParam);
        pThis->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    }
    else
    {
        pThis = reinterpret_cast<CEffectsDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (pThis == NULL)
    {
        return FALSE;
    }
    try
    {
        return pThis->OnMessage(uMsg, wParam);
    }
    catch (...)
    {
        // Nothing may leave a dialog procedure: the dialog ends and Show reports the failure.
        pThis->Fail(E_UNEXPECTED);
        return TRUE;
    }
}

INT_PTR CEffectsDialog::OnMessage(UINT uMsg, WPARAM wParam)
{
    if (uMsg == WM_INITDIALOG)
    {
        OnInit();
        return TRUE;
    }
    if (uMsg != WM_COMMAND)
    {
        return FALSE;
    }
    HRESULT hr = S_OK;
    switch (LOWORD(wParam))
    {
    case IDOK:
    case IDCANCEL:
        EndDialog(m_hwnd, LOWORD(wParam));
        return TRUE;
    case IDC_EFFECTS_ADD:
        hr = Add();
        break;
    case IDC_EFFECTS_REMOVE:
        hr = Remove();
        break;
    case IDC_EFFECTS_PROPERTIES:
        hr = ShowProperties();
        break;
    case IDC_EFFECTS_REGISTERED:
    case IDC_EFFECTS_SELECTED:
        if (HIWORD(wParam) == LBN_SELCHANGE)
        {
            UpdateButtons();
        }
        return TRUE;
    default:
        return FALSE;
    }
    if (FAILED(hr))
    {
        Fail(hr);
    }
    return TRUE;
}

void CEffectsDialog::OnInit()
{
    WCHAR caption[64] = {};
    const UINT captionId = m_kind == Kind::Audio ? IDS_AUDIO_EFFECTS_CAPTION : IDS_VIDEO_EFFECTS_CAPTION;
    if (LoadStringW(g_hInst, captionId, caption, ARRAYSIZE(caption)) > 0)
    {
        SetWindowTextW(m_hwnd, caption);
    }
    HRESULT hr = FillList(IDC_EFFECTS_REGISTERED, m_registered.Get());
    if (SUCCEEDED(hr))
    {
        hr = FillList(IDC_EFFECTS_SELECTED, m_selected.Get());
    }
    if (FAILED(hr))
    {
        Fail(hr);
        return;
    }
    UpdateButtons();
}

HRESULT CEffectsDialog::FillList(int id, IVexoraProcessorList* pList)
{
    HWND box = GetDlgItem(m_hwnd, id);
    SendMessageW(box, LB_RESETCONTENT, 0, 0);
    long count = 0;
    HRESULT hr = pList->get_Count(&count);
    if (FAILED(hr))
    {
        return hr;
    }
    for (long i = 0; i < count; i++)
    {
        ComPtr<IVexoraDeviceEntry> entry;
        hr = pList->get_Item(i, entry.Receive());
        if (FAILED(hr))
        {
            return hr;
        }
        const std::wstring name = FriendlyNameOf(entry.Get(), &hr);
        if (FAILED(hr))
        {
            return hr;
        }
        SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    return S_OK;
}

LRESULT CEffectsDialog::Chosen(int id) const
{
    return SendDlgItemMessageW(m_hwnd, id, LB_GETCURSEL, 0, 0);
}

void CEffectsDialog::UpdateButtons()
{
    const bool registered = Chosen(IDC_EFFECTS_REGISTERED) != LB_ERR;
    const bool selected = Chosen(IDC_EFFECTS_SELECTED) != LB_ERR;
    EnableWindow(GetDlgItem(m_hwnd, IDC_EFFECTS_ADD), registered);
    EnableWindow(GetDlgItem(m_hwnd, IDC_EFFECTS_REMOVE), selected);
    EnableWindow(GetDlgItem(m_hwnd, IDC_EFFECTS_PROPERTIES), selected);
}

HRESULT CEffectsDialog::Add()
{
    const LRESULT chosen = Chosen(IDC_EFFECTS_REGISTERED);
    if (chosen == LB_ERR)
    {
        return S_FALSE;
    }
    ComPtr<IVexoraDeviceEntry> entry;
    HRESULT hr = m_registered->get_Item(static_cast<long>(chosen), entry.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    hr = m_selected->Insert(entry.Get(), AtTheEnd());
    if (FAILED(hr))
    {
        return hr;
    }
    hr = FillList(IDC_EFFECTS_SELECTED, m_selected.Get());
    if (FAILED(hr))
    {
        return hr;
    }
    // The new entry is the chosen one, ready for its properties.
    const LRESULT last = SendDlgItemMessageW(m_hwnd, IDC_EFFECTS_SELECTED, LB_GETCOUNT, 0, 0) - 1;
    SendDlgItemMessageW(m_hwnd, IDC_EFFECTS_SELECTED, LB_SETCURSEL, static_cast<WPARAM>(last), 0);
    UpdateButtons();
    return S_OK;
}

HRESULT CEffectsDialog::Remove()
{
    const LRESULT chosen = Chosen(IDC_EFFECTS_SELECTED);
    if (chosen == LB_ERR)
    {
        return S_FALSE;
    }
    HRESULT hr = m_selected->RemoveAt(static_cast<long>(chosen));
    if (FAILED(hr))
    {
        return hr;
    }
    hr = FillList(IDC_EFFECTS_SELECTED, m_selected.Get());
    UpdateButtons();
    return hr;
}

HRESULT CEffectsDialog::ShowProperties()
{
    const LRESULT chosen = Chosen(IDC_EFFECTS_SELECTED);
    if (chosen == LB_ERR)
    {
        return S_FALSE;
    }
    ComPtr<IUnknown> filter;
    const HRESULT hr = m_pFilters->EffectFilter(static_cast<long>(chosen), filter.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    return ShowFilterPages(filter.Get(), m_hwnd);
}

void CEffectsDialog::Fail(HRESULT hr)
{
    m_failure = hr;
    EndDialog(m_hwnd, -2);
}
