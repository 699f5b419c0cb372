// The wizard: a four-page Wizard97 sheet (Welcome, Select Source, Target, Capturing) that runs a
// whole recording without the main window. It is a member of the main frame, which runs it
// modally while the frame is hidden; Exit ends the sheet with IDCANCEL (the program ends), Switch
// to Full Mode with IDOK (the main window comes back). Like the frame it is a view of the capture
// source model and the start's coordinator; it observes the hot-key window while it runs.
//
// The view part's reference counting answers 1 and never frees the sheet, which lives as long as
// the frame. Commands it does not handle go on to its owner, the frame, and then the application.
// Help, like the frame's, is the application's help for a resource id: the active page's dialog.
#pragma once

#include <memory>

#include "CButton.h"
#include "CKeldraSourceModel.h"
#include "CKeldraWizardInfoPrpPg.h"
#include "CKeldraWizardOptionsPrpPg.h"
#include "CKeldraWizardSourcePrpPg.h"
#include "CKeldraWizardWelcomePrpPg.h"
#include "CMenu.h"
#include "CPropertySheet.h"
#include "CStatic.h"
#include "CVxException.h"
#include "CVxView.h"
#include "CWinApp.h"
#include "IKeldraInterleaveOptionsCoordinator.h"
#include "IKeldraOverwriteOptionsCoordinator.h"
#include "IKeldraRoundSourceBoundsOptionsCoordinator.h"
#include "KeldraWizardTexts.h"
#include "SECMenuButton.h"
#include "SECTrayIcon.h"

class CKeldraCapturingReportDlg;
class CVxBitmapMenuOrganizer;
class CVxHRFailedException;

class CKeldraWizardPrpSht : public CPropertySheet,
                            public IKeldraOverwriteOptionsCoordinator,
                            public IKeldraInterleaveOptionsCoordinator,
                            public IKeldraRoundSourceBoundsOptionsCoordinator,
                            public CVxView<CKeldraSourceModel>
{
public:
    // What the wizard records, as the Select Source page offers it.
    enum SourceKind
    {
        DesktopKind = 0,
        ActiveWindowKind = 1,
        ActiveClientKind = 2,
        PickedWindowKind = 3,
        DesktopAreaKind = 4
    };
    // The added controls, the tray icon's callback message and the menus.
    static const UINT kSwitchToFullModeId = 100;
    static const UINT kAlwaysStartWizardId = 101;
    static const UINT kToolsId = 102;
    static const UINT kCaptureOptionsId = 103;
    static const UINT kTrayMessage = 0x801;
    static const UINT kTrayMenuId = 153;
    static const UINT kMainMenuId = 128;
    static const int kToolsPopup = 5;
    static const DWORD kSheetFlags = 0x1088284;

    // The organizer draws the frame's bitmap menus; it may be null.
    CKeldraWizardPrpSht(CWnd* pParentWnd, CVxBitmapMenuOrganizer* menuOrganizer);
    ~CKeldraWizardPrpSht() override;

    int GetSourceKind() const { return m_sourceKind; }
    void SetSourceKind(int kind) { m_sourceKind = kind; }

    // The page buttons and whether the four added controls take input; a page sets them as it
    // becomes active.
    void SetPageButtons(BOOL back, BOOL next, BOOL finish, BOOL addedControls);

    // The window and area tools of the capture filter, with the sheet out of the way while the
    // user picks (as the settings ask).
    void SelectSourceWindow();
    void SelectSourceArea();
    void MinimizeForSourceSelection();
    void RestoreAfterSourceSelection();
    // Shows the sheet if hidden, restores it if minimised, makes it the foreground window.
    void BringToFront();
    // The Source Options dialog, reached through the command the main window gives it.
    void RunSourceOptions();

    // Runs a user's action; a failure is shown in an error box with its text, or "Unknown error
    // occurred." when it has none, and never leaves the handler.
    template <class Action>
    void RunReportingFailure(Action action);
    // The same, but a failure without text shows nothing.
    template <class Action>
    void RunShowingText(Action action);

    // Start confirmations asked by the stream model's start.
    int ConfirmOverwrite(const CString& targetPath, BOOL aviFlag) override;
    int ConfirmFullInterleave() override;
    int ConfirmRoundSourceBounds() override;

    // The capture state, or -1 without a source model.
    int CaptureState() const;
    // The tray status: 0 idle, 1 capturing, 2 paused.
    void SetTrayStatus(int status);
    int GetTrayStatus() const { return m_trayStatus; }
    SECTrayIcon& GetTrayIcon() { return m_trayIcon; }
    CKeldraWizardOptionsPrpPg& GetTargetPage() { return m_targetPage; }
    CKeldraWizardInfoPrpPg& GetCapturingPage() { return m_capturingPage; }

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
    BOOL OnInitDialog() override;

    // Finish: stops a running recording, else starts one when the source allows.
    void OnStartStop();
    // Applies the source kind to the capture model; FALSE (after telling the user) when the kind
    // still lacks its window or area.
    BOOL CanStart();
    void StartCapture();
    void StopCapture();
    // Keeps the target and the source chosen in the settings for the next start: the wizard's end
    // does, and the end of the user's session, which ends the program with the wizard still up.
    void SaveSourceSelection();

protected:
    void OnSwitchToFullMode();
    void OnAlwaysStartWizard();
    void OnCaptureOptions();
    void OnCaptureStart();
    void OnCaptureStop();
    void OnCapturePause();
    void OnCaptureResume();
    void OnCaptureNextFrame();
    void OnUpdateCaptureStart(CCmdUI* pCmdUI);
    void OnUpdateCaptureStop(CCmdUI* pCmdUI);
    void OnUpdateCapturePause(CCmdUI* pCmdUI);
    void OnUpdateCaptureResume(CCmdUI* pCmdUI);
    void OnUpdateCaptureNextFrame(CCmdUI* pCmdUI);
    void OnToolsPlayer();
    // Join Files over an empty list (the wizard has no worklist selection to offer).
    void OnToolsJoinFiles();
    // The audio replacer over the wizard; a failure is told in the wizard's error box.
    void OnToolsReplaceAudio();
    // The Help button: the application's help for the active page's dialog, over the main frame.
    void OnHelp();
    void OnUpdateTools(CCmdUI* pCmdUI);
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    // The tray menu is tracked with the sheet as its owner but drawn by the main frame's menu
    // organizer: its items' measure and draw messages go there.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void CreateButtons();
    void LayOutButtons();
    void LoadSourceSelection();
    void ReadSourceKindFromModel();
    void CreateTrayIcon();
    void RefreshTrayIcon();
    void BlinkTrayIcon(LONGLONG elapsedMs);
    // A failed start's text: the failure's own, with the media player hint when an ASF target
    // fails for want of the player's components.
    CString StartFailureText(const CVxHRFailedException& error) const;
    // Makes the page that was active when the recording started active again, and forgets it.
    void ReturnToStartPage();
    // Puts the added worklist item of a finished start in the worklist and selects it.
    void AddToWorklist(const CString& path, const CString& requestedPath);
    // Runs a capture control command with the wait cursor; failures are shown.
    template <class Action>
    void RunCaptureCommand(Action action, KeldraWizardErrorId fallback);

    // Broadcasts of the source model, the drawing pad and the hot-key window.
    void OnCaptureStarted(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureProgress(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureError(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureStateChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureCompleted(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnNotificationIgnored(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnDrawingPadOpened(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnDrawingPadClosed(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnHotkey(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    // A pressed global hot key: the matching capture command is posted, or the wizard's drawing
    // pad opens or closes.
    void HandleHotkey(int id);

    int m_trayStatus = 0;
    UINT m_trayMenuId = kTrayMenuId;
    LONGLONG m_lastBlinkTime = 0;
    SECTrayIcon m_trayIcon;
    CButton m_switchToFullMode;
    CButton m_alwaysStartWizard;
    CButton m_captureOptions;
    SECMenuButton m_tools;
    CMenu m_mainMenu;
    CStatic m_separator;
    CVxBitmapMenuOrganizer* m_menuOrganizer;
    CKeldraWizardWelcomePrpPg m_welcomePage;
    CKeldraWizardSourcePrpPg m_sourcePage;
    CKeldraWizardOptionsPrpPg m_targetPage;
    CKeldraWizardInfoPrpPg m_capturingPage;
    // Made on the first report and reused for every recording.
    std::unique_ptr<CKeldraCapturingReportDlg> m_reportDlg;
    CPropertyPage* m_returnPage = nullptr;
    int m_sourceKind = DesktopKind;
};

template <class Action>
void CKeldraWizardPrpSht::RunReportingFailure(Action action)
{
    try
    {
        action();
    }
    catch (const CVxException& error)
    {
        AfxMessageBox(*error.GetText() ? CString(error.GetText()) : KeldraWizardError(WizardErrorUnknown),
                      MB_OK | MB_ICONERROR);
    }
    catch (...)
    {
        AfxMessageBox(KeldraWizardError(WizardErrorUnknown), MB_OK | MB_ICONERROR);
    }
}

template <class Action>
void CKeldraWizardPrpSht::RunShowingText(Action action)
{
    try
    {
        action();
    }
    catch (const CVxException& error)
    {
        if (*error.GetText())
            AfxMessageBox(error.GetText(), MB_OK | MB_ICONERROR);
    }
    catch (...)
    {
        AfxMessageBox(KeldraWizardError(WizardErrorUnknown), MB_OK | MB_ICONERROR);
    }
}
