// The program-wide preferences that are not settings of the capture control: the behaviour and
// warning flags, the three global capture hot keys, the start delay, the folders, the last
// worklist, and what the player, the audio replacer, the join-files dialog and the wizard
// remember. The application keeps one for the program's life and stores it as the "Settings"
// section of the registry store. Plain getters and setters on the user-interface thread; nothing
// is broadcast.
#pragma once

#include <windows.h>

#include "CKeldraAppSettingsRecord.h"
#include "CKeldraRefCounted.h"
#include "CString.h"
#include "IVxSerializable.h"
#include "JoinFilesOptions.h"

class CWnd;

class CKeldraAppSettingsModel : public CKeldraRefCounted, public IVxSerializable
{
public:
    static const int kPlayerValueCount = CKeldraAppSettingsRecord::kPlayerValueCount;

    // Takes the hot keys' atoms and finds the folders and the program's icon.
    CKeldraAppSettingsModel();

    BOOL GetWarnUnstableCompressors() const { return Flag(Record::WarnUnstableCompressors); }
    void SetWarnUnstableCompressors(BOOL value) { SetFlag(Record::WarnUnstableCompressors, value); }
    BOOL GetShowCapturingReport() const { return Flag(Record::ShowCapturingReport); }
    void SetShowCapturingReport(BOOL value) { SetFlag(Record::ShowCapturingReport, value); }
    BOOL GetShowTrayIcon() const { return Flag(Record::ShowTrayIcon); }
    void SetShowTrayIcon(BOOL value) { SetFlag(Record::ShowTrayIcon, value); }
    BOOL GetPlayWholeScreen() const { return Flag(Record::PlayWholeScreen); }
    void SetPlayWholeScreen(BOOL value) { SetFlag(Record::PlayWholeScreen, value); }
    BOOL GetWaitBeforeCapture() const { return Flag(Record::WaitBeforeCapture); }
    void SetWaitBeforeCapture(BOOL value) { SetFlag(Record::WaitBeforeCapture, value); }
    BOOL GetBeepOnStartStop() const { return Flag(Record::BeepOnStartStop); }
    void SetBeepOnStartStop(BOOL value) { SetFlag(Record::BeepOnStartStop, value); }
    BOOL GetMinimizeOnCaptureStart() const { return Flag(Record::MinimizeOnCaptureStart); }
    void SetMinimizeOnCaptureStart(BOOL value) { SetFlag(Record::MinimizeOnCaptureStart, value); }
    BOOL GetActivateAfterCapture() const { return Flag(Record::ActivateAfterCapture); }
    void SetActivateAfterCapture(BOOL value) { SetFlag(Record::ActivateAfterCapture, value); }
    BOOL GetMinimizeOnSelectingSource() const { return Flag(Record::MinimizeOnSelectingSource); }
    void SetMinimizeOnSelectingSource(BOOL value) { SetFlag(Record::MinimizeOnSelectingSource, value); }
    BOOL GetActivateAfterSelectingSource() const { return Flag(Record::ActivateAfterSelectingSource); }
    void SetActivateAfterSelectingSource(BOOL value) { SetFlag(Record::ActivateAfterSelectingSource, value); }
    BOOL GetMinimizeDuringAreaSelection() const { return Flag(Record::MinimizeDuringAreaSelection); }
    void SetMinimizeDuringAreaSelection(BOOL value) { SetFlag(Record::MinimizeDuringAreaSelection, value); }
    BOOL GetPreviewOnStart() const { return Flag(Record::PreviewOnStart); }
    void SetPreviewOnStart(BOOL value) { SetFlag(Record::PreviewOnStart, value); }
    BOOL GetVerifyAssociation() const { return Flag(Record::VerifyAssociation); }
    void SetVerifyAssociation(BOOL value) { SetFlag(Record::VerifyAssociation, value); }
    BOOL GetWarnLargePreview() const { return Flag(Record::WarnLargePreview); }
    void SetWarnLargePreview(BOOL value) { SetFlag(Record::WarnLargePreview, value); }
    BOOL GetWarnFullInterleave() const { return Flag(Record::WarnFullInterleave); }
    void SetWarnFullInterleave(BOOL value) { SetFlag(Record::WarnFullInterleave, value); }
    BOOL GetNotifyPreviewDisabled() const { return Flag(Record::NotifyPreviewDisabled); }
    void SetNotifyPreviewDisabled(BOOL value) { SetFlag(Record::NotifyPreviewDisabled, value); }
    BOOL GetWarnRoundToFour() const { return Flag(Record::WarnRoundToFour); }
    void SetWarnRoundToFour(BOOL value) { SetFlag(Record::WarnRoundToFour, value); }

    // The capture hot keys: a virtual key and the hot-key control's modifiers (shift 1,
    // control 2, alt 4). F12 is refused with any modifiers (CVxException, the key stays); the
    // setters do not register the key, RegisterHotkeys does.
    void SetStartStopHotkey(WORD virtualKey, WORD modifiers);
    void SetPauseResumeHotkey(WORD virtualKey, WORD modifiers);
    void SetCaptureFrameHotkey(WORD virtualKey, WORD modifiers);
    WORD GetStartStopHotkeyKey() const { return m_values.startStop.key; }
    WORD GetStartStopHotkeyModifiers() const { return m_values.startStop.modifiers; }
    WORD GetPauseResumeHotkeyKey() const { return m_values.pauseResume.key; }
    WORD GetPauseResumeHotkeyModifiers() const { return m_values.pauseResume.modifiers; }
    WORD GetCaptureFrameHotkeyKey() const { return m_values.captureFrame.key; }
    WORD GetCaptureFrameHotkeyModifiers() const { return m_values.captureFrame.modifiers; }
    // The ids under which the keys are registered, which the hot-key window's messages carry.
    ATOM GetStartStopHotkeyId() const { return m_startStopAtom; }
    ATOM GetPauseResumeHotkeyId() const { return m_pauseResumeAtom; }
    ATOM GetCaptureFrameHotkeyId() const { return m_captureFrameAtom; }

    // The hidden window the keys are registered on; not owned.
    void SetHotkeyWnd(CWnd* window) { m_hotkeyWnd = window; }
    // Registers the three keys on the hot-key window. The keys that fail are named together in
    // one CVxException; the others stay registered.
    void RegisterHotkeys();
    void UnregisterHotkeys();

    int GetStartDelay() const { return m_values.startDelay; }
    void SetStartDelay(int seconds) { m_values.startDelay = seconds; }
    CString GetLastWorklistPath() const { return m_values.lastWorklistPath; }
    void SetLastWorklistPath(const CString& path) { m_values.lastWorklistPath = path; }
    CString GetTempFolder() const { return m_values.tempFolder; }
    void SetTempFolder(const CString& folder) { m_values.tempFolder = folder; }
    // The file dialogs' first folder; they change it in place.
    CString& GetDocumentsFolder() { return m_values.documentsFolder; }

    // The player dialog's remembered values, in the player's order.
    void GetPlayerSettings(int (&values)[kPlayerValueCount]) const;
    void SetPlayerSettings(const int (&values)[kPlayerValueCount]);
    int GetAudioReplacerSettings() const { return m_values.audioReplacerValue; }
    void SetAudioReplacerSettings(int value) { m_values.audioReplacerValue = value; }
    // Copies the flag, the four texts and the icon; the caller's file list stays as it was.
    void GetJoinFilesSettings(JoinFilesOptions& options) const;
    // Takes the flag and the four texts; the icon and the file list are not taken.
    void SetJoinFilesSettings(const JoinFilesOptions& options);
    void GetWizardSourceSelection(CString& targetFile, int& sourceKind, BOOL& desktopArea) const;
    void SetWizardSourceSelection(const CString& targetFile, int sourceKind, BOOL desktopArea);

    // The "Settings" archive. Loading reads every value first, then applies them in their order
    // through the setters: a stored F12 leaves the flags applied and throws.
    void Serialize(CArchive& ar) override;

private:
    using Record = CKeldraAppSettingsRecord;

    ~CKeldraAppSettingsModel() override;

    BOOL Flag(Record::Flag flag) const { return m_values.flags[flag]; }
    void SetFlag(Record::Flag flag, BOOL value) { m_values.flags[flag] = value; }
    void Apply(const Record& loaded);

    Record m_values;
    ATOM m_startStopAtom;
    ATOM m_pauseResumeAtom;
    ATOM m_captureFrameAtom;
    CWnd* m_hotkeyWnd = nullptr;
    HICON m_icon;
};
