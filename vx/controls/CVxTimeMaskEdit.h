// A time entry "00:00:00" with an optional fraction of n digits. Leaving the field or pressing
// Enter clamps minutes and seconds to 59 and tells the parent (WM_NOTIFY code 1025).
#pragma once

#include "CVxMaskEdit.h"

class CVxTimeMaskEdit : public CVxMaskEdit
{
public:
    static const UINT kEditEndedCode = 1025;

    CVxTimeMaskEdit() = default;

    virtual void ApplyTimeMask();
    // The characters at input positions from nFrom on.
    void GetDigits(CString& strOut, int nFrom) override;
    virtual void SetTime(int h, int m, int s, int fraction);
    virtual void GetTime(int* h, int* m, int* s, int* fraction);
    virtual void SetHours(int h);
    virtual void SetMinutes(int m);
    virtual void SetSeconds(int s);
    virtual void SetFraction(int fraction);
    virtual int GetHours();
    virtual int GetMinutes();
    virtual int GetSeconds();
    virtual int GetFraction();
    virtual void SetFractionDigits(int n);

protected:
    int m_nFractionDigits = 0;

    void Initialize() override;
    void PreSubclassWindow() override;
    void Clamp();

    LRESULT OnKillFocusTime(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDownTime(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
