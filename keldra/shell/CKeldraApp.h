// The program's one application object. It owns every model (worklist, capture source,
// application settings, drawing options, media information), the hidden hot-key and DDE windows
// and the command states; it brings the program up to its main window and writes the models
// back to the per-user registry store at exit. Everything else reaches the models through its
// accessors, each of which hands out a further reference.
#pragma once

#include "CKeldraAppDrawingOptionsModel.h"
#include "CKeldraAppSettingsModel.h"
#include "CKeldraAppState.h"
#include "CKeldraHtmlHelp.h"
#include "CKeldraMediaInfo.h"
#include "CKeldraProjectModel.h"
#include "CKeldraSourceModel.h"
#include "CKeldraSpare.h"
#include <memory>
#include "CRefCountImpl.h"
#include "CString.h"
#include "CStringArray.h"
#include "CVxCoInitializer.h"
#include "CVxDDEWnd.h"
#include "CVxHotkeyWnd.h"
#include "CWinApp.h"
#include "IKeldraAppServices.h"
#include "IKeldraStartupChoices.h"
#include "ISubjectImpl.h"
#include "IVxDDEOwner.h"
#include "IVxExtension.h"
#include "RefPtr.h"

class CKeldraAppProjectState;
class CKeldraMainFrame;

class CKeldraApp : public CWinApp,
                   public stingray::foundation::CRefCountImpl<stingray::foundation::ISubjectImpl>,
                   public IVxExtension,
                   public CVxCoInitializer,
                   public IKeldraAppServices,
                   public IKeldraStartupChoices,
                   public IVxDDEOwner
{
public:
    CKeldraApp();
    // Writes back every model whose stored value was read at start-up, each write on its own,
    // then lets go of everything in a fixed order.
    ~CKeldraApp() override;

    // Accessors: each fills the smart pointer with a further reference, or leaves it empty when
    // the member does not exist.
    void GetProjectModel(RefPtr<CKeldraProjectModel>& model) const;
    void GetSourceModel(RefPtr<CKeldraSourceModel>& model) const;
    void GetSettingsModel(RefPtr<CKeldraAppSettingsModel>& model) override;
    void GetDrawingOptionsModel(RefPtr<CKeldraAppDrawingOptionsModel>& model) const;
    void GetMediaInfo(RefPtr<CKeldraMediaInfo>& info) const;
    void GetHotkeyWnd(RefPtr<CVxHotkeyWnd>& window) const;
    void GetDDEWnd(RefPtr<CVxDDEWnd>& window) const;
    // Created on the first call; a failed creation passes its CVxNoInterfaceException on and is
    // tried again next time.
    void GetSpare(RefPtr<CKeldraSpare>& spare) override;
    // CVxException with an empty text while there is no current state.
    void GetCurrentState(RefPtr<CKeldraAppState>& state) const;

    const CString& GetWorklistPath() const { return m_worklistPath; }
    // The worklist file's name, or "Default" for the unnamed worklist.
    CString GetWorklistTitle() const;
    CString GetTipsFilePath() const;
    CString GetWebSiteUrl() const;
    const CString& GetHelpFolder() const { return m_helpFolder; }
    BOOL IsDeferredStart() const { return m_deferredStart; }

    // Reason 0 makes the project state current (nothing when it already is) and broadcasts
    // AppStateChangedMessageId with the reason.
    void SetState(int reason);
    // A new non-empty path becomes current, the settings' last worklist and the top of the
    // recent-file list; an empty path clears both. Either broadcasts WorklistPathChangedMessageId;
    // the current path again (letter case aside) changes nothing.
    void SetWorklistPath(const CString& path);

    // Start-up: FALSE for a second copy (after asking the first to show itself), after an
    // error box for a failure, or when the main frame cannot be made.
    BOOL InitInstance() override;
    // Builds the models, the DDE and hot-key windows and the command state, in start-up order.
    void CreateModels();
    // A capture control that CreateModels hands the source model instead of creating the toolkit's
    // (for a control whose answers a test scripts).
    void SetCaptureControl(IVexoraCapture* control) { m_captureControl = RefPtr<IVexoraCapture>(control); }
    // The command line's worklist file is read but not made current; "/dde" waits for the DDE
    // open; otherwise the last worklist file, or the registry's unnamed worklist, is opened.
    void ProcessCommandLine();
    // When the wizard hands over to the main window: the preview and association steps that a
    // start in wizard mode left out. Failures are shown here.
    void RunDeferredStartupSteps();
    // At the end of the user's session the system ends the program once its windows have
    // answered, so nothing after the message loop runs: what the exit writes (the recent-file
    // list, then the stored models and the thumbnail cache as the destructor writes them) is
    // written now, each step on its own. The models stay as they are.
    void WriteBackForSessionEnd();

    // The capture hot keys, then the drawing hot key, on the hot-key window; each model's failure
    // is shown and the other is still tried.
    void RegisterHotkeys();
    // The first failure is shown and ends it.
    void UnregisterHotkeys();
    // A message box with a "don't show again" check box: Yes (default) and No with the question
    // icon, or OK with the warning icon. Answers the button's id (100, 101, 102) and stores the
    // check box through the pointer. Owned by the main window when no owner is given.
    int MessageBoxWithCheck(const CString& text, BOOL* checked, BOOL yesNo, CWnd* owner);
    // TRUE when the stored "Mode" is 1 (or missing) and the command line names no file and no
    // DDE start.
    BOOL IsStartInWizardMode();
    // The stored "Mode" alone (missing counts as 1): what the option boxes show and write back.
    BOOL GetStoredStartInWizardMode() override;
    void SetStartInWizardMode(BOOL wizardMode) override;
    // Associates the worklist extension with the worklist file type; CVxSecurityServicesException
    // without the right to, another CVxException for other failures.
    void AssociateWorklistFiles() override;

    // Help requests go to the help file through the help-topic map: HtmlHelp maps the context to
    // its topic; WinHelp and the frames' internal entry turn the WinHelp command into HTML Help's.
    // Context-menu and WM_HELP help name the focused control, or fall back to context help.
    void HtmlHelp(DWORD_PTR data, UINT command = KFW_HH_HELP_CONTEXT) override;
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;
    void WinHelpInternal(DWORD_PTR data, UINT command = HELP_CONTEXT) override;
    // The help library's entry the requests go to; null (the default) loads the library's own.
    void SetHtmlHelpEntry(KeldraHtmlHelpEntry entry) { m_htmlHelpEntry = entry; }

protected:
    // The framework's help command (a tool's Help button or menu item) is the application's.
    DECLARE_MESSAGE_MAP()

public:
    // The command line as the framework parsed it at start-up.
    CCommandLineInfo m_commandLine;

    // Reads the model from the file, or writes it there (written beside and moved over the
    // previous file once complete). A file that is missing or cannot be opened, and any file error,
    // throw CVxException with an empty text; the model's own failures pass unchanged. An empty
    // path does nothing.
    void WriteSerializableFile(const CString& path, IVxSerializable* model);
    void ReadSerializableFile(const CString& path, IVxSerializable* model);

    // The file dialogs, opened in the settings' documents folder, which follows the chosen file.
    BOOL BrowseNewMediaFile(CString& path);
    BOOL BrowseMediaFiles(CStringArray& paths);
    BOOL BrowseWorklistToOpen(CString& path, BOOL import);
    BOOL BrowseWorklistToSave(CString& path);

    // The program file's short path (its full path when there is no short form), and its folder.
    CString GetShortProgramPath() const;
    CString GetProgramFolder() const;

    // The single-instance test over the section every copy shares: TRUE when a copy passed it
    // already, else this copy is marked as the running one. FALSE when the lock cannot be had.
    BOOL IsAnotherInstanceRunning();
    // Stores (or clears) this copy's main window in the shared section.
    void PublishMainWindow();
    void ClearMainWindow();
    // Posts the message to the running copy's main window when that is still a window.
    void ActivateOtherInstance(UINT message);
    // "/dde": the show command waits, hidden, for the DDE open that follows.
    void SetAsideShowCommand();
    // The command line's worklist, read as the Open command reads one (into a scratch worklist
    // first) but left unnamed; a file that cannot be read whole gets Open's error box and leaves
    // the worklist empty.
    void ImportCommandLineWorklist();
    // A recent-file entry: opened as the current worklist; a failure is shown with the path and
    // answers FALSE, which drops the entry.
    BOOL OpenDocumentFile(LPCSTR path) override;

    // IVxDDEOwner
    ATOM GetDDEApplicationAtom() const override { return m_ddeApplicationAtom; }
    ATOM GetDDETopicAtom() const override { return m_ddeTopicAtom; }
    BOOL OnDDECommand(LPCSTR command) override;

    // IKeldraAppServices
    void RestorePlayerSettings(KeldraPlayerSettings& player) override;
    void SavePlayerSettings(const KeldraPlayerSettings& player) override;
    BOOL PlayFile(CWnd* parent, const CString& path, BOOL fullScreen) override;
    void ShowFileInformation(CWnd* parent, const CString& path) override;

private:
    BOOL RunStartupSteps();
    BOOL CreateMainFrame();
    void ApplyPreviewOnStart();
    void OfferTipOfTheDay();
    void CheckWorklistAssociation();
    void Broadcast(stingray::foundation::IMessage* message);
    // The exit's writes, each guarded on its own and only for a model whose stored value start-up
    // read: the worklist, settings and drawing options; the thumbnail cache; the source model.
    void WriteBackStoredModels();
    void WriteBackThumbnailsCache();
    void WriteBackSourceModel();

    CString m_helpFolder;
    CString m_worklistPath;
    BOOL m_deferredStart = FALSE;
    RefPtr<CKeldraSourceModel> m_sourceModel;
    RefPtr<IVexoraCapture> m_captureControl;
    RefPtr<CKeldraProjectModel> m_projectModel;
    RefPtr<CKeldraAppSettingsModel> m_settingsModel;
    RefPtr<CKeldraAppDrawingOptionsModel> m_drawingOptionsModel;
    RefPtr<CKeldraMediaInfo> m_mediaInfo;
    RefPtr<CVxHotkeyWnd> m_hotkeyWnd;
    RefPtr<CKeldraSpare> m_spare;
    RefPtr<CVxDDEWnd> m_ddeWnd;
    RefPtr<CKeldraAppState> m_currentState;
    RefPtr<CKeldraAppProjectState> m_projectState;

    // The main window, made at start-up; its window is destroyed when it closes, the object with
    // the application.
    std::unique_ptr<CKeldraMainFrame> m_mainFrame;
    // The DDE names this copy answers to, added as global atoms when the DDE window is made.
    ATOM m_ddeApplicationAtom = 0;
    ATOM m_ddeTopicAtom = 0;
    // Whether start-up read each model's stored value and went on to its end: only those models are
    // written back at exit, so a start-up that ended early (a missing toolkit or capture filter, a
    // frame that cannot be made) leaves every stored value as it was.
    BOOL m_settingsLoaded = FALSE;
    BOOL m_drawingLoaded = FALSE;
    BOOL m_sourceLoaded = FALSE;
    BOOL m_worklistLoaded = FALSE;
    KeldraHtmlHelpEntry m_htmlHelpEntry = nullptr;
    // The show command set aside by "/dde"; -2 when none is.
    int m_setAsideShowCommand = -2;
};

// The application object of the running program.
CKeldraApp* KeldraGetApp();
