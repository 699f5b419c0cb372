// The "Countdown to Capture" dialog that the start of a recording shows when the settings ask to
// wait: it counts the delay down once a second and then lets the recording start.
//
// DoModal answers 0 to start now (the delay ran out, "&Start Capturing" or Enter) and 1 to abort
// ("&Abort Capturing", Esc or the close box): the reverse of IDOK and IDCANCEL, which callers rely
// on. A delay of 0 or less ends the dialog with 0 before it is seen.
#pragma once

#include <cstdint>

#include "CDialog.h"
#include "CString.h"

class CKeldraCountDownDlg : public CDialog
{
public:
    explicit CKeldraCountDownDlg(CWnd* pParent = nullptr);

    void SetDelay(int seconds) { m_delay = seconds; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateRemaining();

    UINT_PTR m_timer = 0;
    CString m_remaining;
    std::int64_t m_start = 0;
    std::int64_t m_delay = 0;
};
