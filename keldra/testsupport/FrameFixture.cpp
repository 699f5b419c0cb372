#include "FrameFixture.h"

#include <commctrl.h>

#include "CKeldraSourceStreamModel.h"
#include "KeldraShellResources.h"
#include "StatusPaneText.h"

void FrameFixture::SetUp()
{
    ShellAppFixture::SetUp();
    m_app.GetSourceModel(m_source);
    m_app.GetSettingsModel(m_settings);
    // A frame that went before switched the process's notifications off as it closed.
    CKeldraSourceModel::EnableNotifications(TRUE);
    // The capture modes count only with the screen capture filter as the video source.
    if (m_videoSource == FrameSource::ScreenCapture)
        m_source->EnsureScreenCaptureSource();
    m_frame.reset(new CKeldraMainFrame);
    ASSERT_TRUE(m_frame->LoadFrame(IDR_KELDRA_MAINFRAME, WS_OVERLAPPEDWINDOW));
    m_app.m_pMainWnd = m_frame.get();
    if (m_shown == FrameShown::Hidden)
        return;
    m_frame->ShowWindow(SW_SHOWNORMAL);
    m_frame->MoveWindow(0, 0, 800, 600);
}

void FrameFixture::TearDown()
{
    m_app.m_pMainWnd = nullptr;
    if (m_frame && m_frame->m_hWnd)
        m_frame->DestroyWindow();
    m_frame.reset();
    // The frame's end posts the thread's quit message; the next case's loops must not see it.
    MSG quit = {};
    while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
    {
    }
    if (m_source)
        m_source->GetStreamModel()->SetCaptureMode(0);
    m_source.Reset();
    m_settings.Reset();
    ShellAppFixture::TearDown();
}

void FrameFixture::RecordUnattended()
{
    m_settings->SetShowCapturingReport(FALSE);
    m_settings->SetMinimizeOnCaptureStart(FALSE);
    m_settings->SetWaitBeforeCapture(FALSE);
}

std::vector<int> FrameFixture::PaneWidths() const
{
    int edges[8] = {};
    const int count = static_cast<int>(::SendMessageA(StatusBar(), SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)));
    std::vector<int> widths;
    for (int i = 0; i < count; ++i)
        widths.push_back(edges[i] - (i ? edges[i - 1] : 0));
    return widths;
}

std::string FrameFixture::PaneText(int index) const
{
    return StatusPaneText(StatusBar(), index);
}

HWND FrameFixture::Indicator() const
{
    return ::GetDlgItem(StatusBar(), ID_KELDRA_RECORD_PANE);
}

UINT FrameFixture::IndicatorIcon() const
{
    const HICON shown = reinterpret_cast<HICON>(::SendMessageA(Indicator(), STM_GETICON, 0, 0));
    for (UINT id = IDI_KELDRA_RECORD_CONTINUOUS_BLINK; id <= IDI_KELDRA_RECORD_PAUSED; ++id)
    {
        if (shown && shown == ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)))
            return id;
    }
    return 0;
}
