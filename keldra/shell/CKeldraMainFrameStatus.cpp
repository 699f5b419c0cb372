// The frame's status bar layouts, the progress texts, the record indicator in its pane and the
// notification-area icon's state and blinking.
#include "CKeldraMainFrame.h"

#include "KeldraFrameTexts.h"
#include "KeldraShellResources.h"
#include "KeldraStatusRules.h"
#include "KeldraTrayIcon.h"
#include "VxFormatting.h"

namespace {

const UINT kIdleIndicators[] = {ID_SEPARATOR};
const UINT kCapturingIndicators[] = {ID_SEPARATOR, ID_KELDRA_FRAMES_PANE, ID_KELDRA_ELAPSED_PANE,
                                     ID_KELDRA_RECORD_PANE};
const int kCounterPaneWidth = 150;

} // namespace

BOOL CKeldraMainFrame::CreateStatusBar()
{
    return m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP) &&
           m_statusBar.SetIndicators(kIdleIndicators, 1);
}

void CKeldraMainFrame::SetStatusMode(int mode)
{
    if (mode == m_statusMode)
        return;
    m_statusMode = mode;
    if (mode == KeldraStatusIdle)
    {
        DestroyRecordIndicator();
        m_statusBar.SetIndicators(kIdleIndicators, 1);
    }
    else if (mode == KeldraStatusCapturing)
    {
        DestroyRecordIndicator();
        m_statusBar.SetIndicators(kCapturingIndicators, 4);
        m_statusBar.SetPaneInfo(1, ID_KELDRA_FRAMES_PANE, SBPS_NORMAL, kCounterPaneWidth);
        m_statusBar.SetPaneInfo(2, ID_KELDRA_ELAPSED_PANE, SBPS_STRETCH, kCounterPaneWidth);
        m_statusBar.SetPaneInfo(3, ID_KELDRA_RECORD_PANE, SBPS_NORMAL, ::GetSystemMetrics(SM_CXICON));
        CreateRecordIndicator();
    }
    UpdateTrayIconState();
}

void CKeldraMainFrame::CreateRecordIndicator()
{
    const int index = m_statusBar.CommandToIndex(ID_KELDRA_RECORD_PANE);
    if (index < 0)
        return;
    CRect pane;
    m_statusBar.GetItemRect(index, &pane);
    m_statusBar.SetPaneText(index, "");
    m_recordCtrl.SetModel(HasModel() ? GetModel() : nullptr);
    m_recordCtrl.Create(nullptr, WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_CENTERIMAGE | SS_ICON, pane, &m_statusBar,
                        ID_KELDRA_RECORD_PANE);
}

void CKeldraMainFrame::DestroyRecordIndicator()
{
    if (m_recordCtrl.m_hWnd)
        m_recordCtrl.DestroyWindow();
}

void CKeldraMainFrame::PlaceRecordIndicator()
{
    const int index = m_statusBar.m_hWnd ? m_statusBar.CommandToIndex(ID_KELDRA_RECORD_PANE) : -1;
    if (!m_recordCtrl.m_hWnd || index < 0)
        return;
    CRect pane;
    m_statusBar.GetItemRect(index, &pane);
    m_recordCtrl.MoveWindow(&pane);
}

void CKeldraMainFrame::OnSize(UINT nType, int cx, int cy)
{
    SECFrameWnd::OnSize(nType, cx, cy);
    PlaceRecordIndicator();
}

void CKeldraMainFrame::ShowProgress(LONGLONG elapsedMs, int frames, int dropped)
{
    if (!m_statusBar.m_hWnd)
        return;
    const int framesPane = m_statusBar.CommandToIndex(ID_KELDRA_FRAMES_PANE);
    if (framesPane >= 0)
    {
        CString text;
        text.Format(KeldraFrameText(FrameTextFrames), frames, dropped);
        m_statusBar.SetPaneText(framesPane, text);
    }
    const int elapsedPane = m_statusBar.CommandToIndex(ID_KELDRA_ELAPSED_PANE);
    if (elapsedMs >= 0 && elapsedPane >= 0)
    {
        CString text;
        text.Format(KeldraFrameText(FrameTextElapsed),
                    static_cast<LPCSTR>(FormatDuration(static_cast<int>(elapsedMs))));
        m_statusBar.SetPaneText(elapsedPane, text);
    }
}

void CKeldraMainFrame::UpdateTrayIconState()
{
    ShowKeldraTrayState(m_trayIcon, m_statusMode, HasModel() ? GetModel() : nullptr);
}

void CKeldraMainFrame::BlinkTrayIcon()
{
    m_trayIcon.SetState(KeldraBlinkedTrayState(m_trayIcon.GetState()));
}

void CKeldraMainFrame::AdvanceTrayBlink(LONGLONG elapsedMs)
{
    if (KeldraAdvanceBlinkClock(elapsedMs, m_lastBlinkTime))
        BlinkTrayIcon();
}
