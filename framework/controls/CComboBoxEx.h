// A combo box with pictures ("ComboBoxEx32"): items with an image of the control's image list
// beside their text.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "CString.h"
#include "CWnd.h"

class CImageList;

class CComboBoxEx : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The list is not owned by the control; it must outlive it.
    void SetImageList(CImageList* pImageList);
    // The item's index, -1 on failure.
    int InsertItem(const COMBOBOXEXITEMA* pCBItem);
    // Text and image (the same image selected) at nIndex (-1 for the end).
    int InsertItem(int nIndex, LPCSTR lpszText, int nImage);
    BOOL GetItem(COMBOBOXEXITEMA* pCBItem) const;
    int DeleteItem(int nIndex);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    CString GetItemText(int nIndex) const;
    int GetItemImage(int nIndex) const;
    // The combo box inside the control.
    HWND GetComboBoxCtrl() const;
};
