// The application's start-up: the single-instance test, the models read from the registry, the
// file type, the main window, the hot keys, the command line and, unless the wizard takes over,
// the preview, the tip of the day and the association check.
#include <commctrl.h>

#include <memory>

#include "CException.h"
#include "CKeldraApp.h"
#include "CKeldraMainFrame.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CVxExceptionKinds.h"
#include "CVxSplashWnd.h"
#include "CVxTipOfTheDayDlg.h"
#include "KeldraAppConstants.h"
#include "KeldraAppTexts.h"
#include "KeldraFrameErrorBox.h"
#include "KeldraRegistryNames.h"
#include "KeldraRegistryStore.h"
#include "KeldraShellResources.h"
#include "KeldraWindowFront.h"
#include "KeldraWorklistFile.h"
#include "VxFileAssociation.h"

namespace {

// Names the registry key above the program's profile settings, so another text here would leave
// the settings already stored unread.
const char kCompanyName[] = "Kova Technologies, Inc.";
const UINT kSplashBitmapId = 161;
const UINT kSplashDisplayMs = 2500;
const int kRecentFileCount = 4;
const int kFileTypeIconIndex = -128;
// File > Wizard..., which opens the wizard over the hidden main window.
const UINT kWizardCommandId = 32944;
const char kOleFailedText[] = "Can't initialize the OLE libraries.";

// Exceptions of the load pass to the caller, which decides what to fall back on.
void LoadModel(int entryId, IVxSerializable* model)
{
    LoadFromRegistry(GetEntrySectionName(entryId), GetRegistryEntryName(entryId), model);
}

void ShowErrorText(const CString& text)
{
    AfxMessageBox(text.IsEmpty() ? KeldraAppTexts.GetString(UnknownErrorTextId) : text, MB_OK | MB_ICONERROR);
}

} // namespace

// Turns every C++ exception of the start into one error box and FALSE, on which the framework
// exits without running the message loop. The handler for a missing interface stands before the
// general one so that its own text is used.
BOOL CKeldraApp::InitInstance()
{
    try
    {
        return RunStartupSteps();
    }
    catch (const CVxNoInterfaceException& error)
    {
        CString text;
        text.Format(KeldraAppTexts.GetString(CantInstantiateTextId), error.GetText());
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
    }
    catch (const CVxException& error)
    {
        ShowErrorText(error.GetText());
    }
    catch (CException* error)
    {
        // The framework throws its exceptions as pointers, and the handler that ends one has to
        // delete it.
        error->Delete();
        ShowErrorText(CString());
    }
    catch (...)
    {
        ShowErrorText(CString());
    }
    return FALSE;
}

BOOL CKeldraApp::RunStartupSteps()
{
    // Tested before anything is created or read, so a second start just wakes the first instance
    // and leaves.
    if (IsAnotherInstanceRunning())
    {
        ActivateOtherInstance(ShowMainWindowMessage);
        return FALSE;
    }
    CreateModels();

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    CWinApp::InitInstance();

    if (!AfxOleInit())
    {
        AfxMessageBox(kOleFailedText, MB_OK | MB_ICONERROR);
        return FALSE;
    }

    // Has to come before the first profile access, since LoadStdProfileSettings and GetProfileInt
    // read below this key.
    SetRegistryKey(kCompanyName);
    // The later steps depend on this parse: the wizard test, the choice of the worklist and the
    // tip of the day all read m_commandLine.
    ParseCommandLine(m_commandLine);

    std::unique_ptr<CVxSplashWnd> splash(new CVxSplashWnd(kSplashBitmapId, kSplashDisplayMs));
    splash->Create();

    LoadStdProfileSettings(kRecentFileCount);

    // Settings that can't be read don't stop the start; the program goes on with what the model
    // holds. The drawing options below are treated the same way.
    try
    {
        LoadModel(SettingsEntryId, m_settingsModel.Get());
    }
    catch (...)
    {
    }
    // Has to follow the settings load, because the temporary folder is one of the settings.
    m_projectModel->SetThumbnailsCacheFolder(m_settingsModel->GetTempFolder());
    try
    {
        LoadModel(DrawingEntryId, m_drawingOptionsModel.Get());
    }
    catch (...)
    {
    }
    // Called ahead of the load and outside its try block, so the screen capture source is seen to
    // even when the stored source settings can't be read.
    m_sourceModel->EnsureScreenCaptureSource();
    try
    {
        LoadModel(SourceEntryId, m_sourceModel.Get());
    }
    catch (...)
    {
        // Reached when the load threw, perhaps halfway: the audio device and both compressors are
        // then given defaults.
        m_sourceModel->EnsureAudioDevice();
        m_sourceModel->GetStreamModel()->EnsureDefaultVideoCompressor();
        m_sourceModel->GetStreamModel()->EnsureDefaultAudioCompressor();
    }

    m_helpFolder = GetProgramFolder() + "\\" + KeldraAppTexts.GetString(HelpFolderTextId);
    m_strHelpFilePath = m_helpFolder + "\\" + KeldraAppTexts.GetString(HelpFileTextId);

    RegisterFileType(WorklistProgId, WorklistFileTypeDescription, GetShortProgramPath(), DDEServiceName,
                     kFileTypeIconIndex);

    // Ends the start with FALSE and no message box, unlike the failures that arrive as exceptions.
    if (!CreateMainFrame())
        return FALSE;
    if (!IsStartInWizardMode())
    {
        m_mainFrame->RestoreWindowPlacement();
        m_mainFrame->UpdateWindow();
    }

    splash->Dismiss();
    if (!IsStartInWizardMode())
    {
        // With the splash window gone a window manager gives the keyboard to a window of its own
        // choosing (the platform's tray window, say). The frame asks for it and lets the
        // activation arrive before a box of the start (the tip of the day, the association
        // question) disables it, which would refuse the activation: so the first key a user
        // presses reaches the first window.
        KeldraBringToFront(*m_mainFrame);
        KeldraLetActivationArrive();
    }
    RegisterHotkeys();
    PublishMainWindow();
    ProcessCommandLine();

    // From here on the start no longer ends early: what was read is written back at exit.
    m_settingsLoaded = TRUE;
    m_drawingLoaded = TRUE;
    m_sourceLoaded = TRUE;
    m_worklistLoaded = TRUE;
    if (IsStartInWizardMode())
    {
        // Leaves the preview and the association check to RunDeferredStartupSteps; the tip of the
        // day is not shown on this path. The wizard command is posted, not sent, so it is handled
        // when the message loop runs, after InitInstance has returned.
        m_deferredStart = TRUE;
        if (CWnd* mainWindow = AfxGetMainWnd())
            mainWindow->PostMessage(WM_COMMAND, kWizardCommandId, 0);
        return TRUE;
    }
    m_deferredStart = FALSE;
    ApplyPreviewOnStart();
    OfferTipOfTheDay();
    CheckWorklistAssociation();
    return TRUE;
}

// Picks the first worklist. A file on the command line is imported, and a DDE start loads nothing
// here. Otherwise the last worklist file is opened, or, when no path is stored, the unnamed
// worklist is read from the registry.
void CKeldraApp::ProcessCommandLine()
{
    if (m_commandLine.m_nShellCommand == CCommandLineInfo::FileOpen)
    {
        ImportCommandLineWorklist();
        return;
    }
    if (m_commandLine.m_nShellCommand == CCommandLineInfo::FileDDE)
    {
        SetAsideShowCommand();
        return;
    }
    if (!m_projectModel)
        return;
    const CString lastWorklist = m_settingsModel->GetLastWorklistPath();
    RefPtr<CKeldraAppState> state;
    GetCurrentState(state);
    if (!lastWorklist.IsEmpty())
    {
        // The exception is dropped because the test below judges the result by the worklist path:
        // if it is still empty, the open did not succeed, the user is told, and an empty worklist
        // is started.
        try
        {
            state->OpenWorklist(lastWorklist);
        }
        catch (...)
        {
        }
        if (m_worklistPath.IsEmpty())
        {
            CString text;
            text.Format(KeldraAppTexts.GetString(LastWorklistFailedTextId), lastWorklist.GetString());
            AfxMessageBox(text, MB_OK);
            state->NewWorklist();
        }
        return;
    }
    try
    {
        LoadModel(WorklistEntryId, m_projectModel.Get());
        // A worklist from the registry has no file, and the empty path marks it as unnamed.
        SetWorklistPath(CString());
    }
    catch (...)
    {
    }
}

// On failure the worklist is emptied, so that items added before the error don't stay behind. The
// modified flag is cleared on both outcomes, because a load at start is no change by the user and
// must not lead to a save prompt.
void CKeldraApp::ImportCommandLineWorklist()
{
    RefPtr<CKeldraAppState> state;
    GetCurrentState(state);
    try
    {
        state->ImportWorklist(m_commandLine.m_strFileName);
    }
    catch (const CVxException& error)
    {
        ShowFrameError(error.GetText(), FrameTextLoadWorklistFailedShort);
        m_projectModel->RemoveAll();
    }
    catch (...)
    {
        ShowFrameError(nullptr, FrameTextLoadWorklistFailedShort);
        m_projectModel->RemoveAll();
    }
    m_projectModel->m_modified = FALSE;
}

// Compares the setting with the present state and acts when they differ, so a running preview is
// not started again.
void CKeldraApp::ApplyPreviewOnStart()
{
    RefPtr<CKeldraSourcePreviewModel> preview = m_sourceModel->GetPreviewModel();
    const BOOL wanted = m_settingsModel->GetPreviewOnStart();
    if (wanted && !preview->IsPreviewOn())
        preview->StartPreview();
    else if (!wanted && preview->IsPreviewOn())
        preview->StopPreview();
}

void CKeldraApp::OfferTipOfTheDay()
{
    // The framework's command line parser clears this flag for starts as an embedded or automation
    // server, where a modal tip would be in the way.
    if (!m_commandLine.m_bShowSplash)
        return;
    CVxTipOfTheDayDlg tip(GetTipsFilePath());
    if (tip.m_bStartup)
        tip.DoModal();
}

void CKeldraApp::CheckWorklistAssociation()
{
    if (!m_settingsModel->GetVerifyAssociation())
        return;
    const int association = GetFileAssociationState(WorklistFileExtension, WorklistProgId);
    // With either of these two states the user is not asked.
    if (association == 2 || association == 5)
        return;
    BOOL checked = FALSE;
    const int answer = MessageBoxWithCheck(KeldraAppTexts.GetString(AssociatePromptTextId), &checked, TRUE, nullptr);
    // A ticked box means not to ask again, and it counts with either button: a tick and No turns
    // the check off for later starts. It is set before the association is tried, so a failure
    // there doesn't lose it.
    m_settingsModel->SetVerifyAssociation(!checked);
    if (answer != CheckBoxYesButtonId)
        return;
    try
    {
        AssociateWorklistFiles();
    }
    catch (const CVxSecurityServicesException&)
    {
        AfxMessageBox(KeldraAppTexts.GetString(AssociateNoRightsTextId), MB_OK | MB_ICONERROR);
    }
    catch (const CVxException&)
    {
        AfxMessageBox(KeldraAppTexts.GetString(AssociateFailedTextId), MB_OK | MB_ICONERROR);
    }
}

// Does its work once, after a start in wizard mode. It runs outside InitInstance's handlers and so
// needs its own. An exception from the preview step also skips the association check.
void CKeldraApp::RunDeferredStartupSteps()
{
    if (!m_deferredStart)
        return;
    // Cleared before the steps run, so a call that arrives while the question box is open, or
    // after a failure, does nothing.
    m_deferredStart = FALSE;
    try
    {
        ApplyPreviewOnStart();
        CheckWorklistAssociation();
    }
    catch (const CVxException& error)
    {
        ShowErrorText(error.GetText());
    }
    catch (CException* error)
    {
        error->Delete();
        ShowErrorText(CString());
    }
    catch (...)
    {
        ShowErrorText(CString());
    }
}

// Sets the application's main window pointer before LoadFrame, so code that runs while the frame
// is being created can already find it.
BOOL CKeldraApp::CreateMainFrame()
{
    m_mainFrame.reset(new CKeldraMainFrame());
    m_pMainWnd = m_mainFrame.get();
    if (m_mainFrame->LoadFrame(IDR_KELDRA_MAINFRAME, WS_OVERLAPPEDWINDOW))
        return TRUE;
    // Cleared before the frame goes, so the framework is not left with a pointer to a deleted
    // window.
    m_pMainWnd = nullptr;
    if (m_mainFrame->GetSafeHwnd() != nullptr)
        m_mainFrame->DestroyWindow();
    m_mainFrame.reset();
    return FALSE;
}
