// The main window: a docking frame with the menu bar, four tool bars in one top row, the status
// bar, the worklist pane docked on the left, the preview view as its client area and an icon in
// the notification area. It observes the capture source model through its view part (the frame
// is not reference counted: its view part answers AddRef and Release with 1).
//
// Command routing: the worklist pane first while it is visible (so the list's commands work from
// the main menu), then the frame's own map, then the application; the preview view is not asked.
#pragma once

#include "CKeldraProjectWorkspaceView.h"
#include "CKeldraRecordCtrl.h"
#include "CKeldraWizardPrpSht.h"
#include "CKeldraSourceModel.h"
#include "IKeldraInterleaveOptionsCoordinator.h"
#include "IKeldraOverwriteOptionsCoordinator.h"
#include "IKeldraRoundSourceBoundsOptionsCoordinator.h"
#include "CVxBitmapMenuOrganizer.h"
#include "CVxImageList.h"
#include "CVxView.h"
#include "KeldraDialogsEnd.h"
#include "SECFrameWnd.h"
#include "SECStatusBar.h"
#include "SECToolBarEx.h"
#include "SECTrayIcon.h"

class CKeldraPreviewView;

class CKeldraMainFrame : public SECFrameWnd,
                         public CVxView<CKeldraSourceModel>,
                         public IKeldraOverwriteOptionsCoordinator,
                         public IKeldraInterleaveOptionsCoordinator,
                         public IKeldraRoundSourceBoundsOptionsCoordinator
{
public:
    // The tray icon's callback message and the menu it pops up.
    static const UINT kTrayMessage = 0x801;
    static const UINT kTrayMenuId = 153;
    // The frame's property while a close it was asked for goes on later (MarkEndOnItsWay): another
    // program that asked tells so a close put off from one refused.
    static const char kEndOnItsWayProperty[];
    // The frame's property once a close was refused because a dialog open over it cannot be
    // closed as its close box does now (MarkEndHeldBy): the dialog's handle, so that another
    // program that asked can tell it from a Cancel, name it and ask again once it has gone.
    static const char kEndHeldByProperty[];

    CKeldraMainFrame();
    ~CKeldraMainFrame() override;

    // Shows the window as the profile's placement says ("Settings", "Window Position"), or
    // maximised when none is stored; remembers that the placement was applied.
    void RestoreWindowPlacement();
    BOOL IsPlacementRestored() const { return m_placementRestored; }
    // Shows the frame if hidden, restores it if minimised, brings it to the foreground.
    void ShowAndActivate();
    // Sets the title built from the worklist's title and selection when it differs.
    void UpdateTitle();
    // "Kova Scenecraft (<worklist>)" or, with exactly one selected item,
    // "Kova Scenecraft (<worklist>) - <item file name>".
    static CString BuildTitle(const CString& worklistTitle, int selectedCount, const CString& selectedPath);

    CKeldraPreviewView* GetPreviewView() const { return m_previewView; }
    CKeldraProjectWorkspaceView& GetWorklistPane() { return m_worklistPane; }
    SECTrayIcon& GetTrayIcon() { return m_trayIcon; }
    CKeldraWizardPrpSht& GetWizard() { return m_wizard; }

    // The recording as the status bar and the notification-area icon show it.
    // Mode 0 idle (the message pane only), 1 capturing (frames, elapsed time and the record
    // indicator), 2 paused (the capturing layout kept); the tray icon follows.
    void SetStatusMode(int mode);
    int GetStatusMode() const { return m_statusMode; }
    // The tray state of the status mode; the drawing pad's state ends here too.
    void UpdateTrayIconState();
    // Swaps a capturing tray state with its blink picture.
    void BlinkTrayIcon();
    // Blinks once per second of capture time; 0 or less starts counting again.
    void AdvanceTrayBlink(LONGLONG elapsedMs);
    // The capturing panes' texts; a pane the layout lacks is left alone.
    void ShowProgress(LONGLONG elapsedMs, int frames, int dropped);
    // With the preview on and a large capture area, warns (unless the settings say not to).
    void WarnLargePreview();
    SECStatusBar& GetStatusBar() { return m_statusBar; }
    CKeldraRecordCtrl& GetRecordCtrl() { return m_recordCtrl; }
    const VXOBSERVERMAPENTRY* GetObserverMap() const override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext) override;

    int OnCreate(LPCREATESTRUCTA lpcs);
    // The main window's close (its close box, File > Exit, another program's close). The dialogs
    // open over the frame close first, each as its close box closes it (KeldraDialogsEnd.h), so a
    // dialog asks its own question (Replace Audio's narration) before the frame asks its own; the
    // frame's end goes on once their runs have returned. Cancel on any question keeps the program,
    // and so does a dialog that cannot be closed as its close box does now, which the frame names
    // (kEndHeldByProperty).
    void OnClose();
    void OnDestroy();
    // The window's last message: the end's properties go only now, so that another program that
    // asked for the close finds them until the window is gone.
    LRESULT OnNcDestroyMessage(WPARAM wParam, LPARAM lParam);
    // The frame takes input again: an end that waited for the dialogs over it goes on.
    LRESULT OnEnableMessage(WPARAM enabled, LPARAM lParam);
    LRESULT OnQueryNewPalette(WPARAM wParam, LPARAM lParam);
    // The end of the user's session (CKeldraMainFrameSession.cpp): the query stops a recording,
    // finishing its file, then asks what a close asks; the end writes what the exit writes.
    LRESULT OnQueryEndSessionMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnEndSessionMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDEInitiateMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDEExecuteMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDETerminateMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowMainWindow(WPARAM wParam, LPARAM lParam);
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);

    void OnToolsPlayer();
    // Replace Audio with the capture preview held off while the replacer runs, so that its
    // narration can take the sound device.
    void OnToolsReplaceAudio();
    // Join Files over the worklist's selected items (all of them when fewer than two are selected).
    void OnToolsJoinFiles();
    // Every tool runs only while no recording is under way.
    void OnUpdateToolsCommand(CCmdUI* pCmdUI);
    // Help > Contents (F1) and the default help command open the help file at its contents.
    void OnHelpContents();
    void OnHelpTipOfTheDay();
    void OnHelpWebSite();
    void OnHelpAbout();
    // Preferences: the dialog, then the tray icon and the worklist's cache folder follow the
    // settings, whatever the dialog ended with.
    void OnFilePreferences();
    void OnUpdateFilePreferences(CCmdUI* pCmdUI);

    // The worklist, capture, preview, source and view commands with their update rules
    // (CKeldraMainFrameCommands.cpp), the start confirmations (CKeldraMainFrameCoordinators.cpp)
    // and the global hot keys (CKeldraMainFrameHotkeys.cpp).
public:
    int ConfirmOverwrite(const CString& targetPath, BOOL aviFlag) override;
    int ConfirmFullInterleave() override;
    int ConfirmRoundSourceBounds() override;
    // More than 245759 pixels in the capture area (the enabled region, else the whole source); an
    // area that cannot be read is not large.
    BOOL IsLargeCaptureArea() const;
    // A pressed global hot key: the matching capture command is posted, or the drawing pad opens
    // or closes.
    void OnHotkey(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    // The error text of a failed start: the HRESULT's text, with the media player hint for the
    // failures an ASF target (format 9) gives without the player's components.
    static CString StartFailureText(const CString& text, HRESULT hr, int targetFormat);

protected:
    void OnWorklistCommand(UINT id);
    void OnUpdateWorklistCommand(CCmdUI* pCmdUI);
    void OnCaptureStart();
    void OnCaptureStop();
    void OnCapturePause();
    void OnCaptureResume();
    void OnCaptureNextFrame();
    void OnUpdateCaptureCommand(CCmdUI* pCmdUI);
    void OnPreviewToggle();
    void OnUpdatePreviewToggle(CCmdUI* pCmdUI);
    void OnPreviewFilter(UINT id);
    void OnUpdatePreviewFilter(CCmdUI* pCmdUI);
    void OnPreviewSizeMode(UINT id);
    void OnUpdatePreviewSizeMode(CCmdUI* pCmdUI);
    void OnSourceCommand(UINT id);
    void OnUpdateSourceCommand(CCmdUI* pCmdUI);
    void OnViewWorklist();
    void OnUpdateViewWorklist(CCmdUI* pCmdUI);
    void OnViewToolBar(UINT id);
    void OnUpdateViewToolBar(CCmdUI* pCmdUI);
    void OnAppExit();
    void OnUpdateAppExit(CCmdUI* pCmdUI);
    // Clipping and Source Options, enabled when idle: their dialogs over the source model; after
    // Clipping, the large-preview warning when the capture area changed.
    void OnSourceClipping();
    void OnSourceOptions();
    void OnUpdateSourceDialog(CCmdUI* pCmdUI);
    // Capture Options: the sheet on the source model, the global hot keys given up while it runs.
    void OnCaptureOptions();
    void OnUpdateCaptureOptions(CCmdUI* pCmdUI);

    // The wizard (CKeldraMainFrameWizard.cpp): the frame hands the program over to it and takes it
    // back. Leaving as closing only gives the hot keys back and unbinds the wizard; the posted close
    // that follows ends the program, or, when it is cancelled, shows the frame again
    // (ShowAfterWizard, which does nothing unless the frame is hidden for the wizard).
    void OnFileWizard();
    void OnUpdateFileWizard(CCmdUI* pCmdUI);
    void EnterWizardMode();
    void LeaveWizardMode(BOOL closing);
    void ShowAfterWizard();

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateStatusBar();
    BOOL CreateToolBars();
    BOOL CreateToolBar(int index);
    BOOL SetMenuImages(UINT barId, UINT disabledId, BOOL add);
    BOOL CreateWorklistPane();
    BOOL CreateTrayIcon();
    void CreateRecordIndicator();
    void DestroyRecordIndicator();
    void PlaceRecordIndicator();

    // Broadcasts of the models the frame observes.
    void OnCaptureStarting(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnNotificationIgnored(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureProgress(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureError(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureStateChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureCompleted(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnLargePreviewCheck(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnWorklistLoadFailed(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnTitleChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    // The drawing pad is up (tray state 7) or gone (the capture's state again).
    void OnDrawingPadOpened(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnDrawingPadClosed(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);

    void AttachViews();
    void DetachViews();

    // Before anything is asked at the program's end (its close, the end of the session): a
    // recording that runs or is paused is stopped, its file finished, and its end handled without
    // the report. It stays stopped when the end is then cancelled. FALSE when none ran.
    BOOL StopRecordingForEnd();

    // Before the program ends: with a worklist file, asks whether to save its changes and saves
    // on Yes. FALSE when the user cancels, or when the worklist could not be written (after its
    // error box): the program then stays open, so nothing is lost.
    BOOL SaveWorklistBeforeEnd();
    // What comes before the program ends, by its close or the end of the session: a recording is
    // stopped (StopRecordingForEnd) and the frame, minimised for it, brought back as the user had it
    // and given the keyboard, then the worklist file's question (SaveWorklistBeforeEnd), over it;
    // FALSE when the program stays. Meanwhile a further close asks nothing and a further end of the
    // session is refused.
    BOOL ReadyForEnd();
    // The dialogs open over the frame, up to the wizard, asked to close for an end (Cancel on a
    // question of theirs keeps them); meanwhile a further close asks nothing and a further end of
    // the session is refused.
    KeldraDialogsEnd CloseDialogsForEnd();
    // Whether a close the frame was asked for goes on later (the dialogs over it, the wizard or a
    // long work end first), shown to other programs as the frame's property kEndOnItsWayProperty
    // (the run command's close tool reads it): set while it does, gone once the close has been
    // refused or the frame's window is gone (its last message).
    void MarkEndOnItsWay(BOOL onItsWay);
    // The dialog that held the last close (kEndHeldByProperty); null removes the property.
    void MarkEndHeldBy(HWND dialog);
    // The bars' docking state ("Toolbars") and the window placement ("Settings"), as a close
    // leaves them; failures are ignored. A frame never shown at its stored placement (a start in
    // the wizard) leaves the stored one as it is, and a frame hidden for the wizard the bars' state
    // it saved as the wizard came, before it hid the floating bars.
    void SaveLayout();
    // Whether the preview is on, kept in the settings for the next start.
    void StorePreviewOnStart();

    // Neither capturing nor paused, with a source model.
    BOOL IsIdle() const;
    // The capture area: the enabled region, else the whole source; FALSE when it cannot be read.
    BOOL ReadCaptureArea(RECT& area) const;
    // The capture state, or -1 without a source model.
    int CaptureState() const;
    // Runs a capture control command with the wait cursor; failures are shown with the text.
    template <class Action>
    void RunCaptureCommand(Action action, int failureText);
    // The capture menu item's text with the current hot key after the tab.
    void SetShortcutText(CCmdUI* pCmdUI);
    // Runs a command whose failure the frame shows in an error box (its text, or text 0).
    template <class Action>
    void RunReportingFailure(Action action);

    int m_statusMode = 0;
    UINT m_trayMenuId = kTrayMenuId;
    LONGLONG m_lastBlinkTime = 0;
    CKeldraRecordCtrl m_recordCtrl;
    SECStatusBar m_statusBar;
    // Standard, Worklist, Capture, Source.
    SECToolBarEx m_toolBars[4];
    // Normal and disabled images of each bar, in the bars' order.
    CVxImageList m_barImages[8];
    CVxBitmapMenuOrganizer m_menuOrganizer;
    CKeldraPreviewView* m_previewView = nullptr;
    CKeldraProjectWorkspaceView m_worklistPane;
    SECTrayIcon m_trayIcon;
    BOOL m_placementRestored = FALSE;
    CKeldraWizardPrpSht m_wizard{nullptr, &m_menuOrganizer};
    // From entering wizard mode until the frame is shown again.
    BOOL m_hiddenForWizard = FALSE;
    // The states of an end (a close, or the end of the user's session), kept here and in the
    // frame's two properties that other programs read:
    //   none          nothing asked for, or the last close was refused by the user's answer: Cancel
    //                 on a question, or a box that said what could not be written (no property);
    //   asking        a question of the end waits for its answer (m_askingBeforeEnd): a further
    //                 close asks nothing, a further end of the session is refused;
    //   on its way    a close put off until the dialogs' runs have returned (m_endAfterDialogs),
    //                 the wizard or a long work has ended (kEndOnItsWayProperty);
    //   held          the last close was refused without a question, since a dialog open over the
    //                 frame cannot be closed as its close box does now (a question without Cancel,
    //                 a merge that runs): kEndHeldByProperty names it until the next close;
    //   ended         the frame is destroyed (no property).
    BOOL m_askingBeforeEnd = FALSE;
    // A close whose dialogs have all agreed to close: it waits until the frame takes input again
    // (their runs have returned), then comes again from the queue.
    enum class EndAfterDialogs
    {
        None,
        Waiting,
        Posted
    };
    EndAfterDialogs m_endAfterDialogs = EndAfterDialogs::None;
};
