// The main frame on the application object as start-up leaves it, with the screen capture filter
// as the video source (or the source as stored), shown at 800 x 600 (or left hidden, as the
// wizard's start leaves it); and readers of its status bar and indicator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CKeldraMainFrame.h"
#include "ShellAppFixture.h"

enum class FrameShown
{
    Shown,
    Hidden
};

enum class FrameSource
{
    ScreenCapture,
    AsStored
};

class FrameFixture : public ShellAppFixture
{
protected:
    explicit FrameFixture(FrameShown shown = FrameShown::Shown, FrameSource source = FrameSource::ScreenCapture)
        : m_shown(shown), m_videoSource(source)
    {
    }
    void SetUp() override;
    void TearDown() override;

    HWND StatusBar() const { return m_frame->GetStatusBar().m_hWnd; }
    // The panes' widths as the status control holds them.
    std::vector<int> PaneWidths() const;
    std::string PaneText(int index) const;
    HWND Indicator() const;
    // The resource id of the icon the indicator's window shows, 0 for none of the record icons.
    UINT IndicatorIcon() const;
    int TrayState() const { return m_frame->GetTrayIcon().GetState(); }
    // The settings under which a recording started from the frame runs without a user: no
    // capturing report after it, the frame not minimized and no wait before it.
    void RecordUnattended();

    RefPtr<CKeldraSourceModel> m_source;
    RefPtr<CKeldraAppSettingsModel> m_settings;
    std::unique_ptr<CKeldraMainFrame> m_frame;

private:
    const FrameShown m_shown;
    const FrameSource m_videoSource;
};
