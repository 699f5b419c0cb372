/*
 * Wraps the common controls' extended combo box through messages to its window. Item access goes
 * through COMBOBOXEXITEMA, whose mask says which fields count; the simpler overloads and getters
 * fill in that structure and pass it on. Count and selection use the plain CB_ messages, which the
 * control answers for the combo box inside it.
 */
#include "CComboBoxEx.h"

#include "CImageList.h"

BOOL CComboBoxEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The window class exists only after this registration, so it has to come before Create.
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&init);
    return CWnd::Create(WC_COMBOBOXEXA, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBoxEx::SetImageList(CImageList* pImageList)
{
    ::SendMessageA(m_hWnd, CBEM_SETIMAGELIST, 0,
                   reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr));
}

int CComboBoxEx::InsertItem(const COMBOBOXEXITEMA* pCBItem)
{
    return static_cast<int>(::SendMessageA(m_hWnd, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pCBItem)));
}

int CComboBoxEx::InsertItem(int nIndex, LPCSTR lpszText, int nImage)
{
    COMBOBOXEXITEMA item = {};
    // Fields whose flag is missing from the mask are ignored; the selected image needs its own
    // flag beside the normal one.
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = nIndex;
    // The structure serves reading and writing alike, hence its non-const pointer; an insert only
    // reads the text.
    item.pszText = const_cast<LPSTR>(lpszText);
    item.iImage = nImage;
    item.iSelectedImage = nImage;
    return InsertItem(&item);
}

// The caller sets mask and iItem first, to say what to fetch and from which item.
BOOL CComboBoxEx::GetItem(COMBOBOXEXITEMA* pCBItem) const
{
    return static_cast<BOOL>(::SendMessageA(m_hWnd, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(pCBItem)));
}

int CComboBoxEx::DeleteItem(int nIndex)
{
    return static_cast<int>(::SendMessageA(m_hWnd, CBEM_DELETEITEM, static_cast<WPARAM>(nIndex), 0));
}

int CComboBoxEx::GetCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0));
}

int CComboBoxEx::GetCurSel() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0));
}

int CComboBoxEx::SetCurSel(int nSelect)
{
    return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

CString CComboBoxEx::GetItemText(int nIndex) const
{
    char text[256] = "";
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_TEXT;
    item.iItem = nIndex;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    return GetItem(&item) ? CString(text) : CString();
}

int CComboBoxEx::GetItemImage(int nIndex) const
{
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_IMAGE;
    item.iItem = nIndex;
    // 0 is a valid image index, so failure is told by -1.
    return GetItem(&item) ? item.iImage : -1;
}

HWND CComboBoxEx::GetComboBoxCtrl() const
{
    return reinterpret_cast<HWND>(::SendMessageA(m_hWnd, CBEM_GETCOMBOCONTROL, 0, 0));
}
