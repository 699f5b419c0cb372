// An integer entry: a numeric edit (id 1000) and a spin (id 1001, middle zone proportional to
// the screen) in one child window of the class "KVValueComboClass". It keeps the value inside
// its range and tells its parent, with the value after the NMHDR: code 1 when the value
// changed, code 33 when editing ended.
#pragma once

#include "CFont.h"
#include "CVxEditCtrl.h"
#include "CVxSpinCtrl.h"

class CVxValueCombo : public CWnd
{
public:
    static const UINT kEditId = 1000;
    static const UINT kSpinId = 1001;
    static const UINT kValueChangedCode = 1;
    static const UINT kEditEndedCode = 33;
    // Notify mode bits.
    static const int kNotifyNone = 1;
    static const int kNotifyOnRelease = 2;

    // The fourth value is accepted and not used.
    CVxValueCombo(int nMin, int nMax, int nInitial, int nUnused = 0);

    virtual BOOL Create(CWnd* pParentWnd, const RECT& rect, const char* lpszCaption, UINT nID, int nNotifyMode);
    BOOL SetRange(int nMin, int nMax);
    BOOL SetValue(int nValue);
    int GetValue() const;
    BOOL SetNotifyMode(int nMode);

    CVxEditCtrl& GetEdit() { return m_edit; }
    CVxSpinCtrl& GetSpin() { return m_spin; }

protected:
    CVxEditCtrl m_edit;
    CVxSpinCtrl m_spin;
    CFont m_font;
    CString m_strCaption;
    int m_nSpinWidth = 0;
    int m_nSpinHeight = 0;
    int m_nMin;
    int m_nMax;
    int m_nInitial;
    int m_nValue;
    int m_nNotifyMode = 0;

    void Notify(UINT code);
    void UpdateTextLimit();
    void Clamp();

    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void OnEditChange();
    void OnEditKillFocus(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSpinPressed(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSpinReleased(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSpinFocus(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
