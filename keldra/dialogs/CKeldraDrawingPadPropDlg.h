// The "Drawing" page of the capture options: the drawing hot key, the pen width and colour and
// the pad's cursor. Width, colour and cursor go into the drawing options at once; the hot key when
// the page is left, after the hosting sheet has agreed that no other page uses it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "CKeldraAppDrawingOptionsModel.h"
#include "CPropertyPage.h"
#include "CVxColorPreviewCtrl.h"
#include "CVxValueCombo.h"

class IKeldraHotkeySheet;

class CKeldraDrawingPadPropDlg : public CPropertyPage
{
public:
    // The page edits the application's drawing options, which outlive it.
    explicit CKeldraDrawingPadPropDlg(CKeldraAppDrawingOptionsModel& model);
    ~CKeldraDrawingPadPropDlg() override;

    // The sheet that answers whether the hot key is unique; without one every key is.
    void SetHotkeySheet(IKeldraHotkeySheet* sheet) { m_sheet = sheet; }
    // The drawing hot key as the page holds it: the model's until the user changes it.
    WORD GetHotkeyKey() const { return m_key; }
    WORD GetHotkeyModifiers() const { return m_modifiers; }

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnQueryCancel() override;

protected:
    void OnHotkeyChanged();
    void OnPenWidthChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCursorChanged();
    void OnPenColor();
    DECLARE_MESSAGE_MAP()

private:
    void FillCursors();
    BOOL ValidateHotkey();
    void ShowHotkey();

    CKeldraAppDrawingOptionsModel& m_model;
    IKeldraHotkeySheet* m_sheet = nullptr;
    HIMAGELIST m_cursorImages = nullptr;
    CVxValueCombo m_penWidthField;
    CVxColorPreviewCtrl m_colorPreview;
    WORD m_key = 0;
    WORD m_modifiers = 0;
    COLORREF m_penColor = 0;
};
