// The docking frame: the layout of bars, pane, status bar and view; showing, hiding and floating
// bars; the stored bar state and window placement, including damaged stored values; the tray
// icon; and the frame coming back exactly as it was left.
#include <shellapi.h>

#include "CWinApp.h"
#include "DockFrameFixture.h"
#include "DockFrameTestResources.h"
#include "KfwMessages.h"
#include "WaitUntil.h"

namespace {

const UINT kTopRow[4] = {kStandardBar, kWorklistBar, kSourceBar, kCaptureBar};

// Every held bar's place, in bar order, and the rectangles of bars, pane and view.
struct Snapshot
{
    std::vector<CString> places;
    std::vector<CRect> rects;
    bool operator==(const Snapshot& other) const { return places == other.places && rects == other.rects; }
};

void PrintTo(const Snapshot& snapshot, std::ostream* os)
{
    for (const CString& place : snapshot.places)
        *os << place.GetString() << " | ";
    for (const CRect& rect : snapshot.rects)
        *os << "(" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ") ";
}

Snapshot Take(DockTestFrame& frame)
{
    Snapshot snapshot;
    for (CControlBar* bar : {static_cast<CControlBar*>(&frame.bars[0]), static_cast<CControlBar*>(&frame.bars[1]),
                             static_cast<CControlBar*>(&frame.bars[2]), static_cast<CControlBar*>(&frame.bars[3]),
                             static_cast<CControlBar*>(&frame.pane)})
    {
        SECDockPlace place;
        frame.GetDockPlace(bar, &place);
        snapshot.places.push_back(place.Format());
        // A hidden bar has no place on the screen.
        CRect rect;
        if (place.bVisible)
            bar->GetWindowRect(&rect);
        snapshot.rects.push_back(rect);
    }
    return snapshot;
}

TEST_F(DockFrameTest, FourBarsInOneTopRowThePaneOnTheLeftAndTheViewInTheRest)
{
    CRect client;
    frame->GetClientRect(&client);
    CRect status = PlaceOf(frame->status);
    EXPECT_EQ(client.bottom, status.bottom);
    int left = client.left;
    int rowBottom = 0;
    for (UINT id : kTopRow)
    {
        CRect bar = PlaceOf(frame->Bar(id));
        EXPECT_EQ(client.top, bar.top) << id;
        EXPECT_EQ(left, bar.left) << id << ": each bar right of the previous one";
        EXPECT_GT(bar.Width(), 0) << id;
        left = bar.right;
        rowBottom = bar.bottom;
    }
    CRect pane = PlaceOf(frame->pane);
    EXPECT_EQ(CRect(client.left, rowBottom, client.left + 175, status.top), pane);
    EXPECT_EQ(CRect(pane.right, rowBottom, client.right, status.top), ViewPlace());

    // The pane's list fills its inside rectangle.
    CRect inside;
    frame->pane.GetInsideRect(inside);
    CRect list;
    frame->paneList.GetWindowRect(&list);
    frame->pane.ScreenToClient(&list);
    EXPECT_EQ(inside, list);

    // Commands routed to the pane reach its children.
    EXPECT_TRUE(frame->pane.OnCmdMsg(ID_DOCK_ONE, static_cast<int>(CN_COMMAND), nullptr, nullptr));
    EXPECT_EQ(1, frame->paneList.ones);
    EXPECT_FALSE(frame->pane.OnCmdMsg(ID_DOCK_TWO, static_cast<int>(CN_COMMAND), nullptr, nullptr));
}

TEST_F(DockFrameTest, HidingAndShowingEachBarRelaysOutTheFrame)
{
    const CRect full = ViewPlace();
    CControlBar* bars[] = {&frame->bars[0], &frame->bars[1], &frame->bars[2], &frame->bars[3], &frame->pane};
    for (CControlBar* bar : bars)
    {
        UINT id = static_cast<UINT>(bar->GetDlgCtrlID());
        frame->ShowControlBar(bar, FALSE);
        CRect hidden = ViewPlace();
        if (bar == &frame->pane)
        {
            EXPECT_EQ(full.left - 175, hidden.left);
        }
        else
        {
            EXPECT_EQ(full, hidden) << id << ": the row stays while other bars are in it";
            EXPECT_FALSE(bar->IsWindowVisible()) << id;
        }
        frame->ShowControlBar(bar, TRUE);
        EXPECT_EQ(full, ViewPlace()) << id;
    }
    // The whole top row hidden: the view and pane move up.
    for (SECToolBar& bar : frame->bars)
        frame->ShowControlBar(&bar, FALSE, TRUE);
    EXPECT_EQ(full, ViewPlace()) << "a delayed layout waits for idle time";
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(client.top, ViewPlace().top);
    EXPECT_EQ(client.top, PlaceOf(frame->pane).top);
}

TEST_F(DockFrameTest, AFloatedBarIsHiddenByHideFloatingAndComesBack)
{
    SECToolBar& source = frame->Bar(kSourceBar);
    frame->FloatControlBar(&source, POINT{300, 400});
    EXPECT_TRUE(source.IsFloating());
    EXPECT_TRUE(source.IsWindowVisible());
    CRect floating;
    source.GetWindowRect(&floating);
    EXPECT_GE(floating.left, 300);
    EXPECT_GE(floating.top, 400);
    EXPECT_EQ(PlaceOf(frame->Bar(kWorklistBar)).right, PlaceOf(frame->Bar(kCaptureBar)).left);

    frame->SaveBarState("Toolbars");
    frame->HideFloatingBars();
    EXPECT_FALSE(source.IsWindowVisible());
    EXPECT_TRUE(frame->Bar(kCaptureBar).IsWindowVisible()) << "docked bars stay";

    EXPECT_TRUE(frame->LoadBarState("Toolbars"));
    EXPECT_TRUE(source.IsFloating());
    EXPECT_TRUE(source.IsWindowVisible());
    CRect back;
    source.GetWindowRect(&back);
    EXPECT_EQ(floating, back);

    // Docked again, it joins the top row where it is dropped.
    CRect drop = PlaceOf(frame->Bar(kStandardBar));
    frame->ClientToScreen(&drop);
    drop.OffsetRect(-drop.Width() / 2, 0);
    frame->DockControlBar(&source, AFX_IDW_DOCKBAR_TOP, &drop);
    EXPECT_FALSE(source.IsFloating());
    EXPECT_EQ(0, PlaceOf(source).left);
    EXPECT_EQ(PlaceOf(source).right, PlaceOf(frame->Bar(kStandardBar)).left);
}

TEST_F(DockFrameTest, SavedBarStateComesBackAfterTheFrameIsMadeAgain)
{
    frame->ShowControlBar(&frame->Bar(kWorklistBar), FALSE);
    frame->DockControlBar(&frame->Bar(kCaptureBar), AFX_IDW_DOCKBAR_BOTTOM);
    frame->ShowControlBar(&frame->pane, FALSE);
    Snapshot left = Take(*frame);
    CloseAndOpenAgain();
    EXPECT_EQ(left, Take(*frame));
    EXPECT_FALSE(frame->Bar(kWorklistBar).IsWindowVisible());
    EXPECT_FALSE(frame->pane.IsWindowVisible());
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(PlaceOf(frame->status).top, PlaceOf(frame->Bar(kCaptureBar)).bottom);
}

TEST_F(DockFrameTest, WindowPlacementRoundTripsAndIsMaximisedWhenNoneWasStored)
{
    CXTWindowPos store;
    EXPECT_FALSE(store.HasStoredPos());
    frame->SetWindowPos(nullptr, 120, 90, 700, 500, SWP_NOZORDER);
    CRect left;
    frame->GetWindowRect(&left);
    CloseAndOpenAgain();
    EXPECT_TRUE(store.HasStoredPos());
    CRect back;
    frame->GetWindowRect(&back);
    EXPECT_EQ(left, back);

    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Kova Dock Frame Test");
    DockTestFrame fresh;
    ASSERT_TRUE(fresh.Open(CRect(10, 10, 400, 300)));
    EXPECT_FALSE(store.RestoreWindowPos(&fresh));
    EXPECT_TRUE(fresh.IsWindowVisible());
    EXPECT_TRUE(::IsZoomed(fresh.m_hWnd));
}

// A window closed while minimised (a program hides and minimises its window while it records) is
// stored as it comes back from minimised, and so is a minimised placement an earlier run stored:
// a maximised window comes back maximised, a normal one at its own place.
TEST_F(DockFrameTest, AWindowClosedMinimisedComesBackAsItWasBefore)
{
    const CRect normal(120, 90, 820, 590);
    struct Case
    {
        const char* what;
        bool maximised;
        bool hiddenFirst;
    };
    const Case cases[] = {
        {"maximised, minimised", true, false},
        {"maximised, hidden then minimised", true, true},
        {"normal, minimised", false, false},
        {"normal, hidden then minimised", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        frame->ShowWindow(SW_RESTORE);
        frame->SetWindowPos(nullptr, normal.left, normal.top, normal.Width(), normal.Height(), SWP_NOZORDER);
        if (c.maximised)
            frame->ShowWindow(SW_MAXIMIZE);
        if (c.hiddenFirst)
            frame->ShowWindow(SW_HIDE);
        frame->ShowWindow(SW_MINIMIZE);
        ASSERT_TRUE(::IsIconic(frame->m_hWnd));
        CloseAndOpenAgain();
        EXPECT_FALSE(::IsIconic(frame->m_hWnd));
        EXPECT_EQ(c.maximised, ::IsZoomed(frame->m_hWnd) != FALSE);
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        ASSERT_TRUE(::GetWindowPlacement(frame->m_hWnd, &placement));
        EXPECT_EQ(normal, CRect(placement.rcNormalPosition));
    }

    // Stored minimised by an earlier run: shown, maximised when it was before it was minimised.
    const struct
    {
        const char* stored;
        bool maximised;
    } stored[] = {{"2,2,120,90,820,590", true}, {"2,0,120,90,820,590", false}};
    for (const auto& s : stored)
    {
        SCOPED_TRACE(s.stored);
        AfxGetApp()->WriteProfileString("Settings", "Window Position", s.stored);
        DockTestFrame fresh;
        ASSERT_TRUE(fresh.Open(CRect(10, 10, 400, 300)));
        EXPECT_TRUE(CXTWindowPos().RestoreWindowPos(&fresh));
        EXPECT_TRUE(fresh.IsWindowVisible());
        EXPECT_FALSE(::IsIconic(fresh.m_hWnd));
        EXPECT_EQ(s.maximised, ::IsZoomed(fresh.m_hWnd) != FALSE);
    }
}

// Damaged stored values give the default layout (and a shown, maximised window), never a crash.
TEST_F(DockFrameTest, DamagedStoredValuesGiveTheDefaultLayout)
{
    const Snapshot defaults = Take(*frame);
    CWinApp* app = AfxGetApp();
    struct Damage
    {
        const char* what;
        const char* entry;
        const char* text; // null: a DWORD of number
        int number;
    };
    const Damage damages[] = {
        {"count not a number", "Bars", "five", 0},
        {"count beyond the bars", "Bars", nullptr, 9},
        {"count of none", "Bars", nullptr, 0},
        {"a place that does not parse", "Bar2", "59642,1,T,0", 0},
        {"a bar the frame does not hold", "Bar2", "40000,1,T,0,2,0,0,0,0,0", 0},
        {"a bar named twice", "Bar2", "59646,1,T,0,2,0,0,0,0,0", 0},
        {"a tool bar on a side it refuses", "Bar2", "59642,1,L,0,2,0,0,0,0,0", 0},
        {"floating off the desktop", "Bar2", "59642,1,T,0,2,0,0,1,-30000,-30000", 0},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        // A changed layout is stored, then one value of it is damaged.
        frame->ShowControlBar(&frame->Bar(kSourceBar), FALSE);
        frame->DockControlBar(&frame->Bar(kCaptureBar), AFX_IDW_DOCKBAR_BOTTOM);
        ASSERT_TRUE(frame->SaveBarState("Toolbars"));
        if (damage.text)
            app->WriteProfileString("Toolbars", damage.entry, damage.text);
        else
            app->WriteProfileInt("Toolbars", damage.entry, damage.number);
        EXPECT_FALSE(frame->LoadBarState("Toolbars"));
        EXPECT_EQ(defaults, Take(*frame));
    }

    // The last two are edges at an int's ends: their extent overflows an int's difference.
    const char* placements[] = {"garbage",
                                "1,0,100,100,50,50",
                                "1,0,-9000,-9000,-8000,-8000",
                                "1,0,0,0,0,0",
                                "99,0,10,10,500,500",
                                "1,0,10,10,500,500,7",
                                "1,0,-2147483648,0,2147483647,500",
                                "1,0,0,-2147483648,500,2147483647"};
    for (const char* placement : placements)
    {
        SCOPED_TRACE(placement);
        app->WriteProfileString("Settings", "Window Position", placement);
        DockTestFrame fresh;
        ASSERT_TRUE(fresh.Open(CRect(10, 10, 400, 300)));
        EXPECT_FALSE(CXTWindowPos().RestoreWindowPos(&fresh));
        EXPECT_TRUE(::IsZoomed(fresh.m_hWnd));
    }
}

TEST_F(DockFrameTest, StatusBarSwitchesLayoutsAndKeepsPanesWithoutHandlersEnabled)
{
    ASSERT_EQ(1, frame->status.GetCount());
    ASSERT_TRUE(frame->SetStatusLayout(true));
    ASSERT_EQ(3, frame->status.GetCount());
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame->status.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_EQ(0u, frame->status.GetPaneStyle(i) & SBPS_DISABLED) << i;
        EXPECT_STREQ("Pending...", frame->status.GetPaneText(i)) << i;
    }
    ASSERT_TRUE(frame->SetStatusLayout(false));
    EXPECT_EQ(1, frame->status.GetCount());
}

TEST_F(DockFrameTest, TrayIconStatesAndTipsGoThroughTheNotificationArea)
{
    // The icon exists exactly while shown: a second add of it is refused, a delete of it after
    // hiding finds nothing.
    NOTIFYICONDATAA probe = {};
    probe.cbSize = sizeof probe;
    probe.hWnd = frame->m_hWnd;
    probe.uID = kTrayId;
    ASSERT_TRUE(frame->tray.IsShown());
    EXPECT_FALSE(::Shell_NotifyIconA(NIM_ADD, &probe));
    EXPECT_TRUE(frame->tray.SetState(1));
    EXPECT_EQ(1, frame->tray.GetState());
    EXPECT_FALSE(frame->tray.SetState(5));
    EXPECT_EQ(1, frame->tray.GetState());
    EXPECT_TRUE(frame->tray.SetTip("Kova Scenecraft - Capturing"));
    EXPECT_STREQ("Kova Scenecraft - Capturing", frame->tray.GetTip());

    // A click on the icon reaches the owner as the callback message.
    frame->PostMessage(kTrayMessage, kTrayId, WM_RBUTTONUP);
    EXPECT_TRUE(WaitUntil([&] { return !frame->trayCalls.empty(); }, 5000, true));
    EXPECT_EQ(WM_RBUTTONUP, frame->trayCalls.at(0));

    EXPECT_TRUE(frame->tray.Hide());
    EXPECT_FALSE(::Shell_NotifyIconA(NIM_DELETE, &probe));
    EXPECT_TRUE(frame->tray.Show());
    frame->tray.RemoveAllStates();
    EXPECT_FALSE(frame->tray.IsShown());
    EXPECT_FALSE(frame->tray.Show()) << "no state left to show";
}

// Done when: the frame comes back exactly as it was left after it is closed and opened again.
TEST_F(DockFrameTest, ClosedAndOpenedAgainTheFrameComesBackExactlyAsLeft)
{
    frame->ShowControlBar(&frame->Bar(kWorklistBar), FALSE);
    frame->FloatControlBar(&frame->Bar(kCaptureBar), POINT{500, 600});
    frame->SetWindowPos(nullptr, 80, 70, 860, 620, SWP_NOZORDER);
    frame->tray.SetState(1);
    const Snapshot left = Take(*frame);
    const CRect view = ViewPlace();
    CRect window;
    frame->GetWindowRect(&window);

    CloseAndOpenAgain();
    EXPECT_EQ(left, Take(*frame));
    EXPECT_EQ(view, ViewPlace());
    CRect back;
    frame->GetWindowRect(&back);
    EXPECT_EQ(window, back);
    EXPECT_EQ(175, PlaceOf(frame->pane).Width());
    EXPECT_TRUE(frame->tray.IsShown());
    EXPECT_EQ(1, frame->status.GetCount()) << "the idle layout";
}

} // namespace
