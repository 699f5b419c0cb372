/*
 * Builds the application's models and helper windows, hands out references to them, tells
 * observers about state and worklist changes, and saves the models at the end. CreateModels wires
 * the objects together in dependency order, and the destructor undoes this after writing them
 * back. The m_...Loaded flags decide which models may be written, so a model whose flag is still
 * FALSE leaves its stored value untouched. The normal exit and the end of a user session share the
 * same WriteBack methods.
 */
#include "CKeldraApp.h"

#include "CKeldraAboutDlg.h"
#include "CKeldraAppProjectState.h"
#include "CKeldraAppStateChangedMessage.h"
#include "CKeldraMainFrame.h"
#include "CVxExceptionKinds.h"
#include "CVxMessage.h"
#include "CWaitCursor.h"
#include "KeldraAppConstants.h"
#include "KeldraAppTexts.h"
#include "KeldraPlayItem.h"
#include "KeldraRegistryNames.h"
#include "KeldraRegistryStore.h"
#include "KeldraShellResources.h"

namespace {

const char kProductName[] = "Kova Scenecraft";
// The drawing pad's cursors, in the order the drawing options list them.
const UINT kDrawingCursorIds[] = {IDC_KELDRA_PAD_PEN, IDC_KELDRA_PAD_CROSS, IDC_KELDRA_PAD_BRUSH, IDC_KELDRA_PAD_MARKER,
                                  IDC_KELDRA_PAD_ARROW};

// Adds the atom of the name unless the slot holds one already.
void EnsureGlobalAtom(ATOM& atom, const char* name)
{
    // Each GlobalAddAtomA call raises the atom's count, while the destructor deletes each atom
    // once; adding it only to an empty slot keeps the two balanced.
    if (atom == 0)
        atom = ::GlobalAddAtomA(name);
}

// Runs one write-back step of the shutdown; its failure never stops the next one.
template <class Step>
void RunGuarded(Step step)
{
    // The steps also run inside the destructor, where an escaping exception would end the program
    // before the remaining models were written.
    try
    {
        step();
    }
    catch (...)
    {
    }
}

} // namespace

// The cast is unchecked: it holds because the application object that WinMain makes is a
// CKeldraApp.
CKeldraApp* KeldraGetApp()
{
    return static_cast<CKeldraApp*>(AfxGetApp());
}

CKeldraApp::CKeldraApp() : CWinApp(kProductName)
{
    EnableHtmlHelp();
}

CKeldraApp::~CKeldraApp()
{
    // A frame left by a start that failed after making it observes the models: it goes first.
    if (m_mainFrame && m_mainFrame->GetSafeHwnd() != nullptr)
        m_mainFrame->DestroyWindow();
    // The frame object goes while the models still exist; they are released further down.
    m_mainFrame.reset();
    {
        CWaitCursor wait;
        // The worklist and its thumbnails are written before RemoveAll runs on the project model;
        // in the other order the emptied worklist would be stored.
        WriteBackStoredModels();
        if (m_projectModel)
        {
            WriteBackThumbnailsCache();
            RunGuarded([&] { m_projectModel->RemoveAll(); });
        }
        if (m_sourceModel)
        {
            // Undoes the AddObserver call of CreateModels while both objects are still alive, so
            // the source model keeps no pointer to a project model that is about to be released.
            if (m_projectModel)
                m_sourceModel->RemoveObserver(static_cast<CVxObserverDispatcher*>(m_projectModel.Get()));
            RunGuarded([&] { m_sourceModel->DestroyNotificationTargetWnd(); });
            WriteBackSourceModel();
        }
    }
    // After SetState(0) both pointers refer to the same state object, so releasing the first alone
    // does not destroy it.
    m_projectState.Reset();
    m_currentState.Reset();
    m_ddeWnd.Reset();
    m_spare.Reset();
    m_hotkeyWnd.Reset();
    m_mediaInfo.Reset();
    m_drawingOptionsModel.Reset();
    m_settingsModel.Reset();
    m_projectModel.Reset();
    m_sourceModel.Reset();
    m_worklistPath.Empty();
    m_helpFolder.Empty();
    // The atoms outlive m_ddeWnd, released above, because its owner interface hands them out.
    if (m_ddeTopicAtom != 0)
        ::GlobalDeleteAtom(m_ddeTopicAtom);
    if (m_ddeApplicationAtom != 0)
        ::GlobalDeleteAtom(m_ddeApplicationAtom);
}

void CKeldraApp::WriteBackStoredModels()
{
    // The flag matters as much as the pointer: a model that exists but was never loaded holds
    // defaults, and saving those would overwrite the user's stored worklist.
    if (m_projectModel && m_worklistLoaded)
        RunGuarded([&] {
            SaveToRegistry(GetEntrySectionName(WorklistEntryId), GetRegistryEntryName(WorklistEntryId),
                           m_projectModel.Get());
        });
    if (m_settingsModel && m_settingsLoaded)
        RunGuarded([&] {
            SaveToRegistry(GetEntrySectionName(SettingsEntryId), GetRegistryEntryName(SettingsEntryId),
                           m_settingsModel.Get());
        });
    if (m_drawingOptionsModel && m_drawingLoaded)
        RunGuarded([&] {
            SaveToRegistry(GetEntrySectionName(DrawingEntryId), GetRegistryEntryName(DrawingEntryId),
                           m_drawingOptionsModel.Get());
        });
}

void CKeldraApp::WriteBackThumbnailsCache()
{
    // The cache keeps the pictures of the items listed now; a failure to write it costs the next
    // start a conversion, never the "Source" write after it.
    if (m_projectModel && m_settingsModel && m_settingsLoaded)
        RunGuarded([&] { m_projectModel->SaveThumbnailsCache(m_settingsModel->GetTempFolder()); });
}

void CKeldraApp::WriteBackSourceModel()
{
    // Kept apart from WriteBackStoredModels so that the destructor can first detach the observer
    // and destroy the notification window.
    if (m_sourceModel && m_sourceLoaded)
        RunGuarded([&] {
            SaveToRegistry(GetEntrySectionName(SourceEntryId), GetRegistryEntryName(SourceEntryId),
                           m_sourceModel.Get());
        });
}

void CKeldraApp::WriteBackForSessionEnd()
{
    CWaitCursor wait;
    RunGuarded([&] { SaveStdProfileSettings(); });
    WriteBackStoredModels();
    WriteBackThumbnailsCache();
    WriteBackSourceModel();
}

void CKeldraApp::GetProjectModel(RefPtr<CKeldraProjectModel>& model) const
{
    model = m_projectModel;
}

void CKeldraApp::GetSourceModel(RefPtr<CKeldraSourceModel>& model) const
{
    model = m_sourceModel;
}

void CKeldraApp::GetSettingsModel(RefPtr<CKeldraAppSettingsModel>& model)
{
    model = m_settingsModel;
}

void CKeldraApp::GetDrawingOptionsModel(RefPtr<CKeldraAppDrawingOptionsModel>& model) const
{
    model = m_drawingOptionsModel;
}

void CKeldraApp::GetMediaInfo(RefPtr<CKeldraMediaInfo>& info) const
{
    info = m_mediaInfo;
}

void CKeldraApp::GetHotkeyWnd(RefPtr<CVxHotkeyWnd>& window) const
{
    window = m_hotkeyWnd;
}

void CKeldraApp::GetDDEWnd(RefPtr<CVxDDEWnd>& window) const
{
    window = m_ddeWnd;
}

void CKeldraApp::GetSpare(RefPtr<CKeldraSpare>& spare)
{
    if (!m_spare)
        m_spare = RefPtr<CKeldraSpare>(new CKeldraSpare());
    spare = m_spare;
}

void CKeldraApp::GetCurrentState(RefPtr<CKeldraAppState>& state) const
{
    // Unlike the other accessors, this one throws instead of handing out an empty pointer, so
    // callers may use the result without a test.
    if (!m_currentState)
        throw CVxException("");
    state = m_currentState;
}

CString CKeldraApp::GetWorklistTitle() const
{
    if (m_worklistPath.IsEmpty())
        return KeldraAppTexts.GetString(DefaultWorklistTitleId);
    // ReverseFind answers -1 when the character is absent, and the larger index is the last
    // separator of either kind. For C:\work\show.txt that is 7, so Mid(8) gives show.txt; a bare
    // name gives -1 and Mid(0), the whole text.
    const int separator = std::max(m_worklistPath.ReverseFind('\\'), m_worklistPath.ReverseFind('/'));
    return m_worklistPath.Mid(separator + 1);
}

CString CKeldraApp::GetTipsFilePath() const
{
    return m_helpFolder + "\\" + KeldraAppTexts.GetString(TipsFileTextId);
}

CString CKeldraApp::GetWebSiteUrl() const
{
    return CKeldraAboutDlg::kWebSiteUrl;
}

void CKeldraApp::SetState(int reason)
{
    // A call made before CreateModels has built the project state is ignored too, without a
    // broadcast.
    if (reason != 0 || !m_projectState || m_currentState.Get() == m_projectState.Get())
        return;
    // This reference keeps the old state alive until the end of the call, although m_currentState
    // is replaced below. The first call, from CreateModels, has no previous state to leave.
    RefPtr<CKeldraAppState> previous = m_currentState;
    if (previous)
        previous->OnLeave();
    m_currentState = RefPtr<CKeldraAppState>(m_projectState.Get());
    // The new state is already current here, so GetCurrentState called from OnEnter answers it
    // rather than the old one.
    m_currentState->OnEnter();
    CKeldraAppStateChangedMessage message(AppStateChangedMessageId);
    message.SetState(reason);
    Broadcast(&message);
}

void CKeldraApp::SetWorklistPath(const CString& path)
{
    // Clearing has no test for an unchanged value: an empty path is broadcast even when the path
    // was empty already.
    if (path.IsEmpty())
    {
        m_worklistPath.Empty();
        if (m_settingsModel)
            m_settingsModel->SetLastWorklistPath(CString());
    }
    else
    {
        // Returning here also leaves the recent-file list as it is, so setting the current path
        // again does not move it to the top.
        if (path.CompareNoCase(m_worklistPath) == 0)
            return;
        m_worklistPath = path;
        if (m_settingsModel)
            m_settingsModel->SetLastWorklistPath(path);
        AddToRecentFileList(path);
    }
    // Sent after the path and the settings are updated, so an observer that calls GetWorklistPath
    // reads the new value.
    CVxMessage message(WorklistPathChangedMessageId);
    Broadcast(&message);
}

// The order matters: the project model must exist before the source model can take it as an
// observer, and the project state before SetState. A scripted capture control has to be set before
// this call, since the source model receives it in its constructor.
void CKeldraApp::CreateModels()
{
    m_projectModel = RefPtr<CKeldraProjectModel>(new CKeldraProjectModel(*this));

    m_ddeWnd = RefPtr<CVxDDEWnd>(new CVxDDEWnd());
    // Both atoms are in place before the window is created with this object as its owner, so
    // GetDDEApplicationAtom and GetDDETopicAtom can answer from the start.
    EnsureGlobalAtom(m_ddeApplicationAtom, DDEServiceName);
    EnsureGlobalAtom(m_ddeTopicAtom, DDETopicName);
    m_ddeWnd->Create(this);

    m_settingsModel = RefPtr<CKeldraAppSettingsModel>(new CKeldraAppSettingsModel());

    m_drawingOptionsModel = RefPtr<CKeldraAppDrawingOptionsModel>(new CKeldraAppDrawingOptionsModel());
    for (UINT cursorId : kDrawingCursorIds)
        m_drawingOptionsModel->AddCursorId(cursorId);

    m_sourceModel = RefPtr<CKeldraSourceModel>(new CKeldraSourceModel(*this, m_captureControl.Get()));
    m_sourceModel->CreateNotificationTargetWnd();
    m_sourceModel->AddObserver(static_cast<CVxObserverDispatcher*>(m_projectModel.Get()));

    m_projectState = RefPtr<CKeldraAppProjectState>(new CKeldraAppProjectState());

    m_mediaInfo = RefPtr<CKeldraMediaInfo>(new CKeldraMediaInfo());

    m_hotkeyWnd = RefPtr<CVxHotkeyWnd>(new CVxHotkeyWnd());
    m_hotkeyWnd->Create();

    // Makes the state built above current; without m_projectState the call would return at once
    // and GetCurrentState would keep throwing.
    SetState(0);
}

// The player window record: fit player to video, maintain aspect ratio, fit video to player,
// x, y, width, height, placement mode, balance, volume, mute, zoom level, lock window position.
void CKeldraApp::RestorePlayerSettings(KeldraPlayerSettings& player)
{
    // The indexes are the record's layout and must match the initializer in SavePlayerSettings: an
    // x of 40 is saved as the fourth value and read back from values[3]. The settings model must
    // exist, as it is used without a test.
    int values[CKeldraAppSettingsModel::kPlayerValueCount];
    m_settingsModel->GetPlayerSettings(values);
    player.fitPlayerToVideo = values[0];
    player.maintainAspectRatio = values[1];
    player.fitVideoToPlayer = values[2];
    player.position = {values[3], values[4]};
    player.size = {values[5], values[6]};
    player.placementMode = values[7];
    player.balance = values[8];
    player.volume = values[9];
    player.mute = values[10];
    player.zoomLevel = values[11];
    player.lockWindowPos = values[12];
}

void CKeldraApp::SavePlayerSettings(const KeldraPlayerSettings& player)
{
    // The order here is the stored order, so a new field belongs at the end, with the same index
    // in RestorePlayerSettings. Too many values for kPlayerValueCount fail to compile, but missing
    // ones silently become 0.
    const int values[CKeldraAppSettingsModel::kPlayerValueCount] = {
        player.fitPlayerToVideo,
        player.maintainAspectRatio,
        player.fitVideoToPlayer,
        static_cast<int>(player.position.x),
        static_cast<int>(player.position.y),
        static_cast<int>(player.size.cx),
        static_cast<int>(player.size.cy),
        player.placementMode,
        player.balance,
        player.volume,
        player.mute,
        player.zoomLevel,
        player.lockWindowPos,
    };
    m_settingsModel->SetPlayerSettings(values);
}

BOOL CKeldraApp::PlayFile(CWnd* parent, const CString& path, BOOL fullScreen)
{
    return KeldraPlayItemFile(*this, parent, path, fullScreen);
}

void CKeldraApp::ShowFileInformation(CWnd* parent, const CString& path)
{
    KeldraShowItemFileInformation(parent, path);
}

void CKeldraApp::Broadcast(stingray::foundation::IMessage* message)
{
    // SetState and SetWorklistPath pass a message from their own stack frame, so an observer must
    // not keep the pointer after its update returns.
    UpdateAllObservers(nullptr, message);
}
