#include "DockFrameFixture.h"

#include "CWinApp.h"
#include "DockFrameTestResources.h"

namespace {

const char kCompany[] = "Kova Dock Frame Test";
const char kBarSection[] = "Toolbars";
const UINT kBarIds[4] = {kStandardBar, kWorklistBar, kSourceBar, kCaptureBar};
const char* const kBarTitles[4] = {"Standard", "Worklist", "Source", "Capture"};
const UINT kIdleLayout[] = {ID_SEPARATOR};
const UINT kCapturingLayout[] = {ID_SEPARATOR, ID_INDICATOR_FRAMES, ID_INDICATOR_ELAPSED};

class TestView : public CView
{
    DECLARE_DYNCREATE(TestView)
};

IMPLEMENT_DYNCREATE(TestView)

} // namespace

BEGIN_MESSAGE_MAP(PaneList, CWnd)
    ON_COMMAND(ID_DOCK_ONE, OnOne)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(DockTestFrame, SECFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(kTrayMessage, OnTrayNotify)
END_MESSAGE_MAP()

BOOL DockTestFrame::Open(const RECT& rect)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    return Create("Dock Frame Test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect, nullptr, 0, 0, &context);
}

int DockTestFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (SECFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!status.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP) || !SetStatusLayout(false))
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    for (int i = 0; i < 4; ++i)
    {
        SECToolBar& bar = bars[i];
        if (!bar.CreateEx(this, TBSTYLE_FLAT,
                          WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_GRIPPER | CBRS_TOOLTIPS |
                              CBRS_FLYBY,
                          CRect(0, 0, 0, 0), kBarIds[i]) ||
            !bar.LoadToolBar(IDR_DOCK_BAR))
            return -1;
        bar.SetWindowText(kBarTitles[i]);
        bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        if (i == 0)
        {
            DockControlBar(&bar);
            continue;
        }
        // Right of the previous bar: its rectangle moved right by its own width.
        RecalcLayout();
        CRect drop;
        bars[i - 1].GetWindowRect(&drop);
        drop.OffsetRect(drop.Width(), 0);
        DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP, &drop);
    }
    if (!pane.Create(this, "Worklist", WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0, kPane) ||
        !paneList.CreateEx(WS_EX_CLIENTEDGE, "LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT,
                           CRect(0, 0, 0, 0), &pane, 1))
        return -1;
    pane.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBarEx(&pane, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 175);

    if (!tray.Create(this, kTrayId, kTrayMessage))
        return -1;
    HINSTANCE resources = AfxGetResourceHandle();
    tray.AddState(0, ::LoadIconA(resources, MAKEINTRESOURCEA(IDI_TRAY_FIRST)), "");
    tray.AddState(1, ::LoadIconA(resources, MAKEINTRESOURCEA(IDI_TRAY_SECOND)), "");
    tray.SetState(0);
    tray.Show();

    LoadBarState(kBarSection);
    return 0;
}

void DockTestFrame::SaveLayout()
{
    SaveBarState(kBarSection);
    CXTWindowPos().SaveWindowPos(this);
}

BOOL DockTestFrame::SetStatusLayout(bool capturing)
{
    BOOL set = capturing ? status.SetIndicators(kCapturingLayout, 3) : status.SetIndicators(kIdleLayout, 1);
    RecalcLayout();
    return set;
}

SECToolBar& DockTestFrame::Bar(UINT id)
{
    for (SECToolBar& bar : bars)
    {
        if (static_cast<UINT>(bar.GetDlgCtrlID()) == id)
            return bar;
    }
    return bars[0];
}

LRESULT DockTestFrame::OnTrayNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kTrayId)
        trayCalls.push_back(lParam);
    return 0;
}

void DockFrameTest::SetUp()
{
    AfxGetApp()->SetRegistryKey(kCompany);
    Open();
}

void DockFrameTest::TearDown()
{
    frame.reset();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Kova Dock Frame Test");
}

void DockFrameTest::Open()
{
    frame.reset(new DockTestFrame);
    ASSERT_TRUE(frame->Open(CRect(60, 40, 960, 680)));
    CXTWindowPos().RestoreWindowPos(frame.get(), SW_SHOWNORMAL);
    frame->RecalcLayout();
}

void DockFrameTest::CloseAndOpenAgain()
{
    frame->SaveLayout();
    frame.reset();
    Open();
}

CRect DockFrameTest::PlaceOf(const CWnd& child) const
{
    CRect rect;
    child.GetWindowRect(&rect);
    ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

CRect DockFrameTest::ViewPlace() const
{
    CWnd* view = CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST));
    return view ? PlaceOf(*view) : CRect();
}
