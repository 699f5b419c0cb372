/*
 * Runs a modal countdown that ends itself once the delay has passed. The caller sets the delay
 * before showing the dialog; OnInitDialog then records the start time, and each timer tick
 * recomputes what is left.
 */
#include "CKeldraCountDownDlg.h"

#include <ctime>

#include "CDataExchange.h"
#include "KeldraDialogsResources.h"
#include "VxFormatting.h"

namespace {

const UINT_PTR kTimerId = 1;
const UINT kTimerPeriodMs = 1000;
const int kStartResult = 0;
const int kAbortResult = 1;

std::int64_t NowSeconds()
{
    return static_cast<std::int64_t>(_time64(nullptr));
}

} // namespace

BEGIN_MESSAGE_MAP(CKeldraCountDownDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKeldraCountDownDlg::CKeldraCountDownDlg(CWnd* pParent) : CDialog(IDD_KELDRA_COUNTDOWN, pParent)
{
}

void CKeldraCountDownDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_KELDRA_COUNTDOWN_REMAINING, m_remaining);
}

BOOL CKeldraCountDownDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_timer = SetTimer(kTimerId, kTimerPeriodMs, nullptr);
    m_start = NowSeconds();
    UpdateRemaining();
    return TRUE;
}

void CKeldraCountDownDlg::UpdateRemaining()
{
    // Time left comes from the clock and not from counting ticks, so late or merged timer messages
    // cannot stretch the wait. With a delay of 5 and 2 seconds gone, 3000 ms are shown; at 5
    // seconds the dialog ends.
    std::int64_t elapsed = NowSeconds() - m_start;
    if (elapsed < m_delay)
    {
        m_remaining = FormatDuration(static_cast<int>((m_delay - elapsed) * 1000));
        UpdateData(FALSE);
        return;
    }
    m_remaining.Empty();
    UpdateData(FALSE);
    EndDialog(kStartResult);
}

void CKeldraCountDownDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerId)
        UpdateRemaining();
}

void CKeldraCountDownDlg::OnOK()
{
    EndDialog(kStartResult);
}

void CKeldraCountDownDlg::OnCancel()
{
    EndDialog(kAbortResult);
}

void CKeldraCountDownDlg::OnDestroy()
{
    if (m_timer)
        KillTimer(m_timer);
    m_timer = 0;
    Default();
}
