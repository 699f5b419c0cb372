// An icon push button with its own icons for the normal, pushed and disabled states (the
// normal icon drawn greyed when there is no disabled one) and a tool tip that sees the
// button's mouse messages.
#pragma once

#include "CString.h"
#include "CToolTipCtrl.h"
#include "CXTButton.h"

class CVxButton : public CXTButton
{
public:
    CVxButton() = default;
    ~CVxButton() override;

    void FreeIcons() override;
    void DrawIcon(CDC* pDC, UINT nState, CRect& rcItem) override;
    // Icons from resource names (null for none); FALSE when the normal icon, or a named pushed
    // icon, cannot be loaded.
    virtual BOOL SetIcons(int cx, int cy, LPCSTR lpszNormal, LPCSTR lpszPushed = nullptr, LPCSTR lpszDisabled = nullptr,
                          BOOL bRedraw = TRUE);
    // The same from resource ids (0 for none), always redrawing.
    virtual BOOL SetIconIds(int cx, int cy, UINT nNormal, UINT nPushed = 0, UINT nDisabled = 0);
    // Takes ownership of the icons.
    virtual BOOL SetIconHandles(int cx, int cy, HICON hNormal, HICON hPushed = nullptr, HICON hDisabled = nullptr,
                                BOOL bRedraw = TRUE);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    CToolTipCtrl m_toolTip;
    CString m_strToolTip;
    HICON m_hIconDisabled = nullptr;

    void DestroyDisabledIcon();
};
