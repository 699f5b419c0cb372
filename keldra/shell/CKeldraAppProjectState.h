// The program's one command state: the worklist commands on the application's worklist, source
// and settings models (fetched from the application for each call), and their enable tests.
#pragma once

#include "CKeldraAppState.h"
#include "CKeldraProjectModel.h"
#include "CRefCountImpl.h"
#include "CStringArray.h"
#include "CVxFileUtility.h"
#include "RefPtr.h"

class CKeldraApp;

class CKeldraAppProjectState : public stingray::foundation::CRefCountImpl<CKeldraAppState>
{
public:
    CKeldraAppProjectState() = default;

    void OnEnter() override {}
    void OnLeave() override {}

    // Each command that could lose work first runs the unsaved-worklist check: an unnamed
    // worklist with items asks whether to go on; a named one offers to save. A cancel ends the
    // command silently; a save it asked for that fails is shown and ends the command, so the
    // worklist on screen is never replaced while its changes are unsaved.
    void NewWorklist() override;
    // The current file again (letter case aside) changes nothing. The file is read into a
    // worklist of its own and replaces the live one's items only when that read did not throw.
    void OpenWorklist(const CString& path) override;
    void SaveWorklistAs() override;
    // The unnamed worklist goes to the registry value "Worklist"; a named one to its file, with
    // the worklist extension in place of another.
    void SaveWorklist() override;
    // Like Open, without a save prompt and without changing the worklist path; thumbnails are
    // made for the items read.
    void ImportWorklist(const CString& path) override;
    void ExportWorklist() override;
    // Failures of these two are shown in an error box here.
    void AddExistingVideos() override;
    void NewVideoRecording() override;
    BOOL SaveModified() override;
    // Nothing without a selected item. The item's extension picks the target format (AVI when
    // unknown); with the settings' wait flag the count-down runs first and an abort starts nothing.
    // Failures pass to the caller.
    void StartCapture(IKeldraOverwriteOptionsCoordinator& overwrite, IKeldraInterleaveOptionsCoordinator& interleave,
                      IKeldraRoundSourceBoundsOptionsCoordinator& round) override;
    // The item plays or shows its file with no parent window; its failures pass to the caller.
    void PlaySelectedItemNormal() override;
    void PlaySelectedItemFullScreen() override;
    void ShowSelectedItemInfo() override;
    // Runs the Speedup Capturing dialog modally with the item as its model.
    void SpeedUpSelectedItem() override;

    BOOL CanNewWorklist() override { return IsIdle(); }
    BOOL CanOpenWorklist() override { return IsIdle(); }
    BOOL CanSaveWorklistAs() override { return IsIdle(); }
    BOOL CanSaveWorklist() override;
    BOOL CanImportWorklist() override { return IsIdle(); }
    BOOL CanExportWorklist() override { return IsIdle(); }
    BOOL CanAddExistingVideos() override { return IsIdle(); }
    BOOL CanNewVideoRecording() override { return IsIdle(); }
    BOOL CanPlaySelectedItem() override;
    BOOL CanSpeedUpSelectedItem() override;
    BOOL CanShowSelectedItemInfo() override;
    BOOL CanStartCapturing() override;
    BOOL CanShowWorklist() override { return TRUE; }

    // The combined extension of every target format, upper-cased, in table order.
    void GetTargetExtensions(CStringArray& extensions) const;
    // The index of the item with the path (letter case aside), added from the path's folder and
    // name when none has it.
    int AddFilePath(const CString& path);
    // Adds the items of a worklist file through AddFilePath, in order. Failures become a
    // CVxException with the state's text 0 unless they carry a text of their own.
    void AddItemsOfWorklistFile(const CString& path);

private:
    // Neither capturing nor paused.
    BOOL IsIdle() const;
    // Exactly one item selected and a first selected item exists.
    BOOL HasOneSelectedItem() const;
    // The one selected item; null unless exactly one is selected.
    RefPtr<CKeldraItemModel> TheSelectedItem() const;
    void CheckUnsavedWorklist();
    // Reads the file into a worklist of its own, then puts what was read into the live one.
    void ReadWorklistFile(const CString& path);
    // Saves to the path with the worklist extension; the worklist path stays as it is.
    void WriteWorklistTo(CString path);
    RefPtr<CKeldraProjectModel> Worklist() const;

    CVxFileUtility m_files;
};
