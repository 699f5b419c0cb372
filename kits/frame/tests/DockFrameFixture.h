// A frame built only on the kit's docking classes, laid out as the program's main window: a status
// bar with two layouts, four tool bars in one top row (Standard, Worklist, Source, Capture), a
// 175-pixel pane on the left holding a list, a client view, and a tray icon with two states.
// Each test starts from its own registry key and removes it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "CView.h"
#include "CXTWindowPos.h"
#include "SECControlBar.h"
#include "SECFrameWnd.h"
#include "SECStatusBar.h"
#include "SECToolBar.h"
#include "SECTrayIcon.h"

// Bar ids as the program's frame uses them.
enum : UINT
{
    kStandardBar = 59646,
    kWorklistBar = 59644,
    kCaptureBar = 59643,
    kSourceBar = 59642,
    kPane = 59641,
    kTrayId = 1,
    kTrayMessage = 0x801,
};

// The list in the pane, with a command of its own.
class PaneList : public CWnd
{
public:
    int ones = 0;
    void OnOne() { ++ones; }
    DECLARE_MESSAGE_MAP()
};

class DockTestFrame : public SECFrameWnd
{
public:
    SECStatusBar status;
    SECToolBar bars[4]; // Standard, Worklist, Source, Capture: the docking order
    SECControlBar pane;
    PaneList paneList;
    SECTrayIcon tray;
    std::vector<LPARAM> trayCalls;

    // Creates the frame at rect, loads the bar state of "Toolbars".
    BOOL Open(const RECT& rect);
    // What the program does on close: the bar state and the window placement go to the profile.
    void SaveLayout();
    // The status bar's idle (one pane) or capturing (three panes) layout.
    BOOL SetStatusLayout(bool capturing);
    SECToolBar& Bar(UINT id);

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class DockFrameTest : public ::testing::Test
{
protected:
    std::unique_ptr<DockTestFrame> frame;

    void SetUp() override;
    void TearDown() override;
    // Opens a new frame at the usual place.
    void Open();
    // Closes the frame as the user would (the layout is saved) and opens it again.
    void CloseAndOpenAgain();

    // A child's rectangle in the frame's client coordinates.
    CRect PlaceOf(const CWnd& child) const;
    CRect ViewPlace() const;
};
