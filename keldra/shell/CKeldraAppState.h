// The application's command state: the worklist and capture commands of the frame, the worklist
// view, DDE, the command line and the recent-file list, and the tests that enable them. The
// application keeps one current state; every operation is answered by the concrete state.
#pragma once

#include "CString.h"
#include "IRefCount.h"

class IKeldraOverwriteOptionsCoordinator;
class IKeldraInterleaveOptionsCoordinator;
class IKeldraRoundSourceBoundsOptionsCoordinator;

class CKeldraAppState : public stingray::foundation::IRefCount
{
public:
    // Hooks run when the state becomes, or stops being, the current state.
    virtual void OnEnter() = 0;
    virtual void OnLeave() = 0;

    virtual void NewWorklist() = 0;
    // An empty path asks for one with a dialog.
    virtual void OpenWorklist(const CString& path) = 0;
    virtual void SaveWorklistAs() = 0;
    virtual void SaveWorklist() = 0;
    virtual void ImportWorklist(const CString& path) = 0;
    virtual void ExportWorklist() = 0;
    virtual void AddExistingVideos() = 0;
    virtual void NewVideoRecording() = 0;
    // The unsaved-changes prompt: TRUE when the user wants the worklist saved, FALSE when not
    // (or when nothing changed); a cancel throws CVxUserAbortException.
    virtual BOOL SaveModified() = 0;
    // Records into the selected item's file, asking the coordinators what the stream model asks.
    virtual void StartCapture(IKeldraOverwriteOptionsCoordinator& overwrite,
                              IKeldraInterleaveOptionsCoordinator& interleave,
                              IKeldraRoundSourceBoundsOptionsCoordinator& round) = 0;
    // The selected item's operations: nothing unless exactly one item is selected.
    virtual void PlaySelectedItemNormal() = 0;
    virtual void PlaySelectedItemFullScreen() = 0;
    virtual void ShowSelectedItemInfo() = 0;
    // The Speedup Capturing dialog on the selected item.
    virtual void SpeedUpSelectedItem() = 0;

    virtual BOOL CanNewWorklist() = 0;
    virtual BOOL CanOpenWorklist() = 0;
    virtual BOOL CanSaveWorklistAs() = 0;
    virtual BOOL CanSaveWorklist() = 0;
    virtual BOOL CanImportWorklist() = 0;
    virtual BOOL CanExportWorklist() = 0;
    virtual BOOL CanAddExistingVideos() = 0;
    virtual BOOL CanNewVideoRecording() = 0;
    virtual BOOL CanPlaySelectedItem() = 0;
    virtual BOOL CanSpeedUpSelectedItem() = 0;
    virtual BOOL CanShowSelectedItemInfo() = 0;
    virtual BOOL CanStartCapturing() = 0;
    virtual BOOL CanShowWorklist() = 0;
};
