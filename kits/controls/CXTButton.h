// An owner-drawn push button that shows an icon (a second icon while pushed) in a push-button
// frame, centred in the button.
#pragma once

#include "CButton.h"
#include "CRect.h"
#include "CSize.h"

class CDC;

class CXTButton : public CButton
{
public:
    CXTButton() = default;
    ~CXTButton() override;

    // Takes ownership of both icons.
    BOOL SetIcon(CSize size, HICON hIcon, HICON hIconPushed = nullptr, BOOL bRedraw = TRUE);

    virtual void FreeIcons();
    virtual void DrawIcon(CDC* pDC, UINT nState, CRect& rcItem);

protected:
    CSize m_sizeIcon;
    HICON m_hIcon = nullptr;
    HICON m_hIconPushed = nullptr;

    // Where the icon goes: centred, one pixel further right and down while pushed.
    CPoint GetIconPosition(UINT nState, const CRect& rcItem) const;

    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT OnDrawItemReflect(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
