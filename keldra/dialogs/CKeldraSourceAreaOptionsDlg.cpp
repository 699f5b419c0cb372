/*
 * Switches a capture region on or off, edits its four edges and lets the user pick it on the
 * desktop, with the screen capture model holding the values. One table of edges drives the
 * creation, refreshing and writing of the entries. Input goes through WriteChange into the model,
 * and the model's area broadcast brings the resulting values back through UpdateControls. A source
 * model must be bound before the dialog is initialised.
 */
#include "CKeldraSourceAreaOptionsDlg.h"

#include "CKeldraAreaSelectionToolOptionsDlg.h"
#include "CKeldraHoldPreview.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CRect.h"
#include "CVxException.h"
#include "CWaitCursor.h"
#include "CWinApp.h"
#include "KeldraDialogHelp.h"
#include "KeldraDialogsResources.h"
#include "KeldraMessageIds.h"
#include "KeldraOptionErrors.h"

namespace {

// The main window gets time to vanish before the tool grabs the screen.
const DWORD kClearScreenDelayMs = 100;

} // namespace

// Left and top run from 0 to the screen size less 1, right and bottom from 1 to the full size,
// which leaves room for at least one pixel between partners. On a screen 1920 pixels wide, left
// takes 0 to 1919 and right takes 1 to 1920.
const CKeldraSourceAreaOptionsDlg::Edge CKeldraSourceAreaOptionsDlg::kEdges[4] = {
    {IDC_KELDRA_CLIPPING_LEFT, &CKeldraSourceAreaOptionsDlg::m_left, &CKeldraSourceScreenCaptureModel::GetRegionLeft,
     &CKeldraSourceScreenCaptureModel::SetRegionLeft, SM_CXSCREEN, 0, 1},
    {IDC_KELDRA_CLIPPING_RIGHT, &CKeldraSourceAreaOptionsDlg::m_right, &CKeldraSourceScreenCaptureModel::GetRegionRight,
     &CKeldraSourceScreenCaptureModel::SetRegionRight, SM_CXSCREEN, 1, 0},
    {IDC_KELDRA_CLIPPING_TOP, &CKeldraSourceAreaOptionsDlg::m_top, &CKeldraSourceScreenCaptureModel::GetRegionTop,
     &CKeldraSourceScreenCaptureModel::SetRegionTop, SM_CYSCREEN, 0, 1},
    {IDC_KELDRA_CLIPPING_BOTTOM, &CKeldraSourceAreaOptionsDlg::m_bottom,
     &CKeldraSourceScreenCaptureModel::GetRegionBottom, &CKeldraSourceScreenCaptureModel::SetRegionBottom, SM_CYSCREEN,
     1, 0},
};

// The notify range reaches all four entries only while the ids of right and top lie between those
// of left and bottom.
BEGIN_MESSAGE_MAP(CKeldraSourceAreaOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_KELDRA_CLIPPING_ENABLE, OnEnableClipping)
    ON_NOTIFY_RANGE(CVxValueCombo::kValueChangedCode, IDC_KELDRA_CLIPPING_LEFT, IDC_KELDRA_CLIPPING_BOTTOM,
                    OnEdgeChanged)
    ON_BN_CLICKED(IDC_KELDRA_CLIPPING_FREEHAND, OnFreehandTool)
    ON_BN_CLICKED(IDC_KELDRA_CLIPPING_OPTIONS, OnToolOptions)
    ON_BN_CLICKED(IDC_KELDRA_HELP, OnHelp)
END_MESSAGE_MAP()

CKeldraSourceAreaOptionsDlg::CKeldraSourceAreaOptionsDlg(CWnd* pParent)
    : CDialog(IDD_KELDRA_CLIPPING, pParent), m_left(0, 1, 0), m_right(1, 2, 1), m_top(0, 1, 0), m_bottom(1, 2, 1)
{
}

const VXOBSERVERMAPENTRY* CKeldraSourceAreaOptionsDlg::GetObserverMap() const
{
    // Static, because the caller receives a pointer that must stay valid after the return.
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(FilterAreaChangedMessageId, CKeldraSourceAreaOptionsDlg, OnAreaChanged), VX_OBSERVER_MAP_END};
    return map;
}

BOOL CKeldraSourceAreaOptionsDlg::OnInitDialog()
{
    CWaitCursor wait;
    CDialog::OnInitDialog();
    if (!HasModel())
        throw CVxException("");
    // The caption's check box decides nothing by itself: the model's answer enables the edges.
    m_enable.SubclassDlgItem(IDC_KELDRA_CLIPPING_ENABLE, this);
    m_enable.SetAutoEnable(FALSE);
    m_enable.CreateCheckButton(BS_AUTOCHECKBOX);
    m_enable.EnableWindow(TRUE);
    for (const Edge& edge : kEdges)
    {
        CVxValueCombo& entry = this->*edge.entry;
        // Each entry takes the place and id of its placeholder in the template.
        CWnd* place = GetDlgItem(static_cast<int>(edge.id));
        CRect rect;
        // The rectangle is read before the placeholder is destroyed, and converted because a child
        // window is placed in client coordinates.
        place->GetWindowRect(&rect);
        ScreenToClient(&rect);
        place->DestroyWindow();
        // Created silent, so that setting the range and the first value writes nothing into the
        // model; UpdateControls turns the notifications on.
        if (!entry.Create(this, rect, "", edge.id, CVxValueCombo::kNotifyNone))
            throw CVxException("");
        entry.SetRange(edge.lowest, ::GetSystemMetrics(edge.metric) - edge.belowScreen);
    }
    UpdateControls();
    return TRUE;
}

// Asked for anew at each use, so the dialog keeps no settings object between calls, and callers
// need no null check.
RefPtr<CKeldraSourceScreenCaptureModel> CKeldraSourceAreaOptionsDlg::ScreenCapture() const
{
    RefPtr<CKeldraSourceScreenCaptureModel> screen = GetModel()->GetScreenCaptureModel();
    if (!screen)
        throw CVxException("");
    return screen;
}

void CKeldraSourceAreaOptionsDlg::UpdateControls()
{
    RefPtr<CKeldraSourceScreenCaptureModel> screen = ScreenCapture();
    const BOOL region = screen->GetEnableRegion();
    for (const Edge& edge : kEdges)
    {
        CVxValueCombo& entry = this->*edge.entry;
        // Notifications are off around SetValue, so that a value coming from the model isn't taken
        // for input and written back by OnEdgeChanged.
        entry.SetNotifyMode(CVxValueCombo::kNotifyNone);
        entry.SetValue(((*screen).*(edge.get))());
        entry.SetNotifyMode(CVxValueCombo::kNotifyOnRelease);
        entry.EnableWindow(region);
    }
    m_enable.SetCheck(region ? BST_CHECKED : BST_UNCHECKED);
    // The free-hand tool and its options need both an enabled region and the full screen as
    // source; otherwise the two buttons are disabled.
    const BOOL tool = region && screen->IsFullScreenSource();
    GetDlgItem(IDC_KELDRA_CLIPPING_FREEHAND)->EnableWindow(tool);
    GetDlgItem(IDC_KELDRA_CLIPPING_OPTIONS)->EnableWindow(tool);
}

void CKeldraSourceAreaOptionsDlg::OnAreaChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    // Without a window there are no controls to fill, so a broadcast arriving then is dropped.
    if (!::IsWindow(m_hWnd))
        return;
    try
    {
        UpdateControls();
    }
    catch (const CVxException&)
    {
        // A broadcast is no place to report; the next change made here shows the failure.
    }
}

// The settings are fetched inside the try, so their absence is reported like a refused value.
// Exceptions of other types pass through to the caller.
template <class Change>
void CKeldraSourceAreaOptionsDlg::WriteChange(Change change)
{
    try
    {
        change(*ScreenCapture());
    }
    catch (const CVxException& error)
    {
        ShowOptionError(error, false);
        try
        {
            UpdateControls();
        }
        catch (const CVxException&)
        {
            // The box has said what there is to say.
        }
    }
}

void CKeldraSourceAreaOptionsDlg::OnEnableClipping()
{
    // An automatic check box has already toggled when the click arrives, so this is the state the
    // user wants.
    const BOOL checked = m_enable.GetCheck() == BST_CHECKED;
    WriteChange([checked](CKeldraSourceScreenCaptureModel& screen) { screen.SetEnableRegion(checked); });
}

void CKeldraSourceAreaOptionsDlg::OnEdgeChanged(UINT id, NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    for (const Edge& edge : kEdges)
    {
        if (edge.id != id)
            continue;
        // Read before the write, because a broadcast during the write can refill the entry.
        const int value = (this->*edge.entry).GetValue();
        WriteChange([&edge, value](CKeldraSourceScreenCaptureModel& screen) { (screen.*(edge.set))(value); });
        return;
    }
}

void CKeldraSourceAreaOptionsDlg::OnToolOptions()
{
    CKeldraAreaSelectionToolOptionsDlg options(this);
    // The tool's options work on the same source model, which is bound before DoModal because that
    // call returns only once the dialog has closed.
    options.SetModel(GetModel());
    options.DoModal();
}

// Undoes what OnFreehandTool did to the main window. The focus is set last, since bringing the
// main window to the front takes it away from this dialog.
void CKeldraSourceAreaOptionsDlg::BringBack(CWnd& main)
{
    if (!main.IsWindowVisible())
        main.ShowWindow(SW_SHOW);
    if (main.IsIconic())
        main.ShowWindow(SW_RESTORE);
    main.SetForegroundWindow();
    SetFocus();
}

void CKeldraSourceAreaOptionsDlg::OnFreehandTool()
{
    RefPtr<CKeldraSourceScreenCaptureModel> screen = ScreenCapture();
    // Repeats the source condition behind the button's enabled state, so a click that comes after
    // the source has changed does nothing.
    if (!screen->IsFullScreenSource())
        return;
    // Declared outside the try, so this reference lasts until the main window is back, on the
    // normal path and on the failing one.
    RefPtr<CKeldraHoldPreview> hold;
    GetModel()->GetPreviewModel()->HoldPreview(hold);
    RefPtr<CKeldraAppSettingsModel> settings;
    GetModel()->GetServices().GetSettingsModel(settings);
    // From here on a null pointer means that the main window is left alone, because the setting is
    // off or there is no window to hide.
    CWnd* main = settings->GetMinimizeDuringAreaSelection() ? AfxGetMainWnd() : nullptr;
    if (main && !main->m_hWnd)
        main = nullptr;
    if (main)
    {
        // Minimising leaves the window iconic, which is why BringBack may have to restore it as
        // well as show it.
        main->ShowWindow(SW_HIDE);
        main->ShowWindow(SW_MINIMIZE);
        ::Sleep(kClearScreenDelayMs);
    }
    // A failed tool goes on to the dialog's opener, with the main window back first; the hold
    // lets the preview go on when it goes.
    try
    {
        screen->SelectDesktopAreaSource();
    }
    catch (...)
    {
        if (main)
            BringBack(*main);
        // Passes on the same exception with its type unchanged.
        throw;
    }
    if (main)
        BringBack(*main);
}

void CKeldraSourceAreaOptionsDlg::OnHelp()
{
    ShowDialogHelp(IDD_KELDRA_CLIPPING);
}
