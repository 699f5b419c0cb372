// A modal message box without a dialog resource: its window comes from a template in memory, its
// text sits in a read-only rich edit sized to the text, its buttons are added one by one with any
// id and caption, and it may show a system icon and a "&Don't show this dialog again" box.
#pragma once

#include <vector>

#include "CDialog.h"
#include "CRichEditCtrl.h"
#include "CStatic.h"

class CVxMessageBoxEx : public CDialog
{
public:
    struct BTNDATA
    {
        UINT id;
        CString text;
    };

    // A caller without a window of its own passes the application's main window.
    explicit CVxMessageBoxEx(CWnd* pParent);

    BOOL SetText(const char* text);
    void SetIcon(HICON icon);
    void SetStandardIcon(LPCSTR systemIconId);
    // The flags make the button the default one or the one Esc and the close box press; a later
    // button with a flag takes it over.
    void AddButton(UINT id, BOOL isDefault, BOOL isEscape, const char* text);
    // The id of the control that ended the box; -1 when the box could not be created.
    INT_PTR DoModal() override;

    // Written before and read after DoModal.
    CString m_caption;
    BOOL m_richText = FALSE;
    BOOL m_showCheckBox = FALSE;
    BOOL m_checkBoxState = FALSE;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo) override;

private:
    static DWORD CALLBACK StreamText(DWORD_PTR cookie, LPBYTE buffer, LONG bytes, LONG* done);
    int ScaleX(int units) const { return units * m_scale.cx / 1000; }
    int ScaleY(int units) const { return units * m_scale.cy / 1000; }

    // Layout lengths in dialog units.
    int m_leftMargin = 10;
    int m_rightMargin = 10;
    int m_topMargin = 10;
    int m_bottomMargin = 7;
    int m_iconTextGap = 10;
    int m_textButtonGap = 7;
    int m_buttonMarginX = 7;
    int m_buttonMarginY = 4;
    int m_buttonGap = 7;
    int m_minButtonWidth = 40;

    SIZE m_textSize = {0, 0};
    SIZE m_buttonSize = {0, 0};
    int m_checkRowHeight = 0;
    SIZE m_iconSize = {0, 0};
    SIZE m_scale = {0, 0};
    int m_defaultId = -1;
    int m_escapeId = -1;
    CStatic m_icon;
    CRichEditCtrl m_textCtrl;
    std::vector<BTNDATA> m_buttons;
    HICON m_hIcon = nullptr;
    CString m_text;
    int m_streamed = 0;
};
