// The hand-over to the wizard and back. While the wizard runs, the frame is hidden and disabled,
// its tray icon hidden, its view detached from the source model and the hot keys reach the wizard
// only. Exit from the wizard ends the program through the frame's close; a close the user cancels
// at the save question brings the frame back, so the program is never left without a window.
#include "CKeldraMainFrame.h"

#include "CCmdUI.h"
#include "CKeldraApp.h"
#include "CKeldraHoldPreview.h"
#include "CKeldraSourcePreviewModel.h"
#include "CVxException.h"
#include "KeldraFrameErrorBox.h"
#include "KeldraWindowFront.h"

namespace {

const char kBarSection[] = "Toolbars";
const int kBarCount = 4;

} // namespace

void CKeldraMainFrame::OnFileWizard()
{
    RefPtr<CKeldraHoldPreview> hold;
    if (HasModel())
        GetModel()->GetPreviewModel()->HoldPreview(hold);
    try
    {
        EnterWizardMode();
        if (m_wizard.DoModal() == IDCANCEL)
        {
            LeaveWizardMode(TRUE);
            PostMessage(WM_CLOSE);
            return;
        }
        LeaveWizardMode(FALSE);
    }
    catch (const CVxException&)
    {
        LeaveWizardMode(FALSE);
        ShowFrameError(nullptr, FrameTextUnknownError);
    }
}

void CKeldraMainFrame::OnUpdateFileWizard(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdle());
}

void CKeldraMainFrame::EnterWizardMode()
{
    CKeldraApp* app = KeldraGetApp();
    CKeldraSourceModel* source = GetModel();
    SetModel(nullptr);
    m_hiddenForWizard = TRUE;
    m_trayIcon.Hide();
    ShowWindow(SW_HIDE);
    SaveBarState(kBarSection);
    for (int i = 0; i < kBarCount; ++i)
    {
        if (m_toolBars[i].m_hWnd && m_toolBars[i].IsFloating())
            ShowControlBar(&m_toolBars[i], FALSE, FALSE);
    }
    m_wizard.SetModel(source);
    RefPtr<CVxHotkeyWnd> hotkeys;
    app->GetHotkeyWnd(hotkeys);
    if (hotkeys)
    {
        hotkeys->RemoveObserver(this);
        hotkeys->AddObserver(&m_wizard);
    }
}

void CKeldraMainFrame::LeaveWizardMode(BOOL closing)
{
    CKeldraApp* app = KeldraGetApp();
    RefPtr<CVxHotkeyWnd> hotkeys;
    app->GetHotkeyWnd(hotkeys);
    if (hotkeys)
    {
        hotkeys->RemoveObserver(&m_wizard);
        hotkeys->AddObserver(this);
    }
    m_wizard.SetModel(nullptr);
    if (!closing)
        ShowAfterWizard();
}

void CKeldraMainFrame::ShowAfterWizard()
{
    if (!m_hiddenForWizard)
        return;
    m_hiddenForWizard = FALSE;
    CKeldraApp* app = KeldraGetApp();
    try
    {
        LoadBarState(kBarSection);
    }
    catch (...)
    {
        // The bars stay where they are.
    }
    // The tray icon first: with no tray of the desktop's, the platform shows a window of its own for
    // the icon, and a window manager gives the keyboard to a window as it appears. The frame comes
    // after it, so the keyboard ends with the frame.
    RefPtr<CKeldraAppSettingsModel> settings;
    app->GetSettingsModel(settings);
    if (settings && settings->GetShowTrayIcon())
        m_trayIcon.Show();
    else
        m_trayIcon.Hide();
    if (IsPlacementRestored())
        ShowWindow(SW_SHOW);
    else
        RestoreWindowPlacement();
    RefPtr<CKeldraSourceModel> source;
    app->GetSourceModel(source);
    SetModel(source.Get());
    if (CKeldraProjectThumbnailView* list = m_worklistPane.GetThumbnailView())
        list->UpdateSelectionFromModel();
    OnCaptureStateChanged(nullptr, nullptr);
    // The frame asks for the keyboard and lets the activation arrive before a question of the
    // deferred start disables it, which would refuse the activation.
    KeldraBringToFront(*this);
    KeldraLetActivationArrive();
    app->RunDeferredStartupSteps();
}
