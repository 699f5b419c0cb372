// The main frame on the application object as start-up leaves it, with the screen capture filter
// as the video source, shown at 800 x 600; and readers of its status bar and indicator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CKeldraMainFrame.h"
#include "ShellAppFixture.h"

class FrameFixture : public ShellAppFixture
{
protected:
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

    RefPtr<CKeldraSourceModel> m_source;
    RefPtr<CKeldraAppSettingsModel> m_settings;
    std::unique_ptr<CKeldraMainFrame> m_frame;
};
