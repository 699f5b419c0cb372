/*
 * Keeps the program's preferences in one record and does the work that record cannot do alone:
 * finding default folders, refusing F12, and registering the three capture hot keys under global
 * atoms. The constructor fills in the folders and the paths below them; a later load replaces
 * them. Storing writes the record directly, while loading goes through a temporary record and then
 * Apply, so stored hot keys meet the same check as those set by a caller. Setting or loading a key
 * changes only the record, so RegisterHotkeys has to be called afterwards, once SetHotkeyWnd has
 * named the window.
 */
#include "CKeldraAppSettingsModel.h"

#include <shlobj.h>

#include <algorithm>
#include <iterator>

#include "CArchive.h"
#include "CVxException.h"
#include "CVxStringDepository.h"
#include "CWinApp.h"
#include "CWnd.h"
#include "KeldraProgramIcon.h"
#include "KeldraSettingsPaths.h"
#include "VxHotKeys.h"

namespace {

// Keys into the table in SettingsTexts; a new value needs its text added there as well.
enum SettingsText
{
    F12ReservedText = 0,
    HotkeysFailedText = 1,
    HotkeysInUseText = 2,
    StartStopFailedText = 3,
    PauseResumeFailedText = 4,
    CaptureFrameFailedText = 5,
    JoinDestinationText = 6,
    WizardTargetText = 7
};

const CVxStringDepository& SettingsTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const CVxStringDepository texts = {
        {F12ReservedText,
         "The F12 key is reserved for use by Windows debugger at all times. Please select another hot key."},
        {HotkeysFailedText, "Failed to set the following hotkey(s):\n\n"},
        {HotkeysInUseText, "\nHotkey(s) may be in use by other application(s)."},
        {StartStopFailedText, "   - Start/Stop Capturing.\n"},
        {PauseResumeFailedText, "   - Pause/Resume Capturing.\n"},
        {CaptureFrameFailedText, "   - Capture Next Frame.\n"},
        {JoinDestinationText, "JoinDest.avi"},
        {WizardTargetText, "Capture.avi"},
    };
    return texts;
}

// The three names must differ: adding the same text to the global atom table again returns the
// same atom, and two hot keys would then share one id.
const char kStartStopAtomName[] = "KOVA_KELDRA_STARTCAPTURE_HK";
const char kPauseResumeAtomName[] = "KOVA_KELDRA_PAUSECAPTURE_HK";
const char kCaptureFrameAtomName[] = "KOVA_KELDRA_CAPTUREFRAME_HK";

// The system's temporary folder, else the current directory, else empty.
CString FindTempFolder()
{
    char path[MAX_PATH] = "";
    const DWORD length = ::GetTempPathA(MAX_PATH, path);
    // Zero means the call failed, and a result above the buffer's size is the size needed, with no
    // usable path in the buffer.
    if (length != 0 && length <= MAX_PATH)
    {
        return path;
    }
    const DWORD current = ::GetCurrentDirectoryA(MAX_PATH, path);
    // On success the result leaves out the terminating zero, so it is at most 259; 260 or more is
    // the size required, and the path was not written.
    return current != 0 && current < MAX_PATH ? CString(path) : CString();
}

// The user's documents folder; empty when the shell does not know it.
CString FindDocumentsFolder()
{
    char path[MAX_PATH] = "";
    // FALSE asks the shell not to create a folder that does not exist yet.
    return ::SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, FALSE) ? CString(path) : CString();
}

// Each hot key setter calls this before it assigns, so the exception leaves the previous key and
// modifiers in place.
void RefuseF12(WORD virtualKey)
{
    if (virtualKey == VK_F12)
    {
        throw CVxException(SettingsTexts().GetString(F12ReservedText));
    }
}

} // namespace

CKeldraAppSettingsModel::CKeldraAppSettingsModel()
    : m_startStopAtom(::GlobalAddAtomA(kStartStopAtomName)), m_pauseResumeAtom(::GlobalAddAtomA(kPauseResumeAtomName)),
      m_captureFrameAtom(::GlobalAddAtomA(kCaptureFrameAtomName)),
      m_icon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(KeldraProgramIconId)))
{
    // The record's own constructor has already set the defaults that need no system call; only the
    // folders and the paths built on them are added here.
    m_values.tempFolder = FindTempFolder();
    m_values.documentsFolder = FindDocumentsFolder();
    // Needs documentsFolder, so the folder has to be found first.
    m_values.joinDestination =
        GetPathInFolder(m_values.documentsFolder, SettingsTexts().GetString(JoinDestinationText));
    m_values.wizardTargetFile = GetPathInFolder(m_values.documentsFolder, SettingsTexts().GetString(WizardTargetText));
}

CKeldraAppSettingsModel::~CKeldraAppSettingsModel()
{
    if (m_icon != nullptr)
    {
        ::DestroyIcon(m_icon);
    }
    ::GlobalDeleteAtom(m_captureFrameAtom);
    ::GlobalDeleteAtom(m_pauseResumeAtom);
    ::GlobalDeleteAtom(m_startStopAtom);
}

void CKeldraAppSettingsModel::SetStartStopHotkey(WORD virtualKey, WORD modifiers)
{
    RefuseF12(virtualKey);
    m_values.startStop = {virtualKey, modifiers};
}

void CKeldraAppSettingsModel::SetPauseResumeHotkey(WORD virtualKey, WORD modifiers)
{
    RefuseF12(virtualKey);
    m_values.pauseResume = {virtualKey, modifiers};
}

void CKeldraAppSettingsModel::SetCaptureFrameHotkey(WORD virtualKey, WORD modifiers)
{
    RefuseF12(virtualKey);
    m_values.captureFrame = {virtualKey, modifiers};
}

// Tries all three keys before reporting. If only pause/resume is refused, the text is the "Failed
// to set" heading, the line "   - Pause/Resume Capturing." and, after a blank line, the "may be in
// use" sentence.
void CKeldraAppSettingsModel::RegisterHotkeys()
{
    struct Key
    {
        ATOM atom;
        const Record::Hotkey& hotkey;
        SettingsText failedText;
    };
    // The order here is also the order in which refused keys are listed in the message.
    const Key keys[] = {
        {m_startStopAtom, m_values.startStop, StartStopFailedText},
        {m_pauseResumeAtom, m_values.pauseResume, PauseResumeFailedText},
        {m_captureFrameAtom, m_values.captureFrame, CaptureFrameFailedText},
    };
    const HWND window = m_hotkeyWnd != nullptr ? m_hotkeyWnd->GetSafeHwnd() : nullptr;
    CString failed;
    for (const Key& key : keys)
    {
        // The try block stands inside the loop so that one refused key does not keep the next ones
        // from being registered.
        try
        {
            RegisterHotKeyChecked(window, key.atom, key.hotkey.key, key.hotkey.modifiers);
        }
        catch (const CVxException&)
        {
            failed += SettingsTexts().GetString(key.failedText);
        }
    }
    if (!failed.IsEmpty())
    {
        throw CVxException(SettingsTexts().GetString(HotkeysFailedText) + failed +
                           SettingsTexts().GetString(HotkeysInUseText));
    }
}

// Passes the atoms and not the key combinations, so it still fits after a setter has changed a
// key. The remembered window must be the one used for registration, because Windows identifies a
// hot key by window and id together.
void CKeldraAppSettingsModel::UnregisterHotkeys()
{
    const HWND window = m_hotkeyWnd != nullptr ? m_hotkeyWnd->GetSafeHwnd() : nullptr;
    UnregisterWndHotKey(window, m_startStopAtom);
    UnregisterWndHotKey(window, m_pauseResumeAtom);
    UnregisterWndHotKey(window, m_captureFrameAtom);
}

// The reference to an array fixes the length at compile time: a caller's array of any size but
// kPlayerValueCount does not compile.
void CKeldraAppSettingsModel::GetPlayerSettings(int (&values)[kPlayerValueCount]) const
{
    std::copy(std::begin(m_values.playerValues), std::end(m_values.playerValues), values);
}

void CKeldraAppSettingsModel::SetPlayerSettings(const int (&values)[kPlayerValueCount])
{
    std::copy(std::begin(values), std::end(values), m_values.playerValues);
}

void CKeldraAppSettingsModel::GetJoinFilesSettings(JoinFilesOptions& options) const
{
    options.warning = m_values.joinWarning;
    options.addFilesFolder = m_values.joinAddFilesFolder;
    options.destinationFile = m_values.joinDestination;
    options.videoCompressorName = m_values.joinVideoCompressor;
    options.audioCompressorName = m_values.joinAudioCompressor;
    options.icon = m_icon;
}

void CKeldraAppSettingsModel::SetJoinFilesSettings(const JoinFilesOptions& options)
{
    m_values.joinWarning = options.warning;
    m_values.joinAddFilesFolder = options.addFilesFolder;
    m_values.joinDestination = options.destinationFile;
    m_values.joinVideoCompressor = options.videoCompressorName;
    m_values.joinAudioCompressor = options.audioCompressorName;
}

void CKeldraAppSettingsModel::GetWizardSourceSelection(CString& targetFile, int& sourceKind, BOOL& desktopArea) const
{
    targetFile = m_values.wizardTargetFile;
    sourceKind = m_values.wizardSourceKind;
    desktopArea = m_values.wizardDesktopArea;
}

void CKeldraAppSettingsModel::SetWizardSourceSelection(const CString& targetFile, int sourceKind, BOOL desktopArea)
{
    m_values.wizardTargetFile = targetFile;
    m_values.wizardSourceKind = sourceKind;
    m_values.wizardDesktopArea = desktopArea;
}

void CKeldraAppSettingsModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        m_values.Serialize(ar);
        return;
    }
    // Read into a separate record, so an archive that fails halfway leaves the current settings
    // untouched.
    Record loaded;
    loaded.Serialize(ar);
    Apply(loaded);
}

// Not all or nothing: each step takes effect at once. If the stored pause/resume key is F12, the
// flags and the start/stop key are already replaced, while pause/resume, the capture-frame key and
// everything after them keep their old values.
void CKeldraAppSettingsModel::Apply(const Record& loaded)
{
    // Copies the whole array, so ReservedFlag, which has no getter or setter in the model,
    // survives a load and the next store.
    std::copy(std::begin(loaded.flags), std::end(loaded.flags), m_values.flags);
    SetStartStopHotkey(loaded.startStop.key, loaded.startStop.modifiers);
    SetPauseResumeHotkey(loaded.pauseResume.key, loaded.pauseResume.modifiers);
    SetCaptureFrameHotkey(loaded.captureFrame.key, loaded.captureFrame.modifiers);
    SetStartDelay(loaded.startDelay);
    SetLastWorklistPath(loaded.lastWorklistPath);
    SetTempFolder(loaded.tempFolder);
    // Assigned directly because the model has no setter for this folder, only a getter that
    // returns a reference.
    m_values.documentsFolder = loaded.documentsFolder;
    SetPlayerSettings(loaded.playerValues);
    SetAudioReplacerSettings(loaded.audioReplacerValue);
    // The icon and the file list can stay unset, since SetJoinFilesSettings does not read them.
    JoinFilesOptions join;
    join.warning = loaded.joinWarning;
    join.addFilesFolder = loaded.joinAddFilesFolder;
    join.destinationFile = loaded.joinDestination;
    join.videoCompressorName = loaded.joinVideoCompressor;
    join.audioCompressorName = loaded.joinAudioCompressor;
    SetJoinFilesSettings(join);
    SetWizardSourceSelection(loaded.wizardTargetFile, loaded.wizardSourceKind, loaded.wizardDesktopArea);
}
