/*
 * Carries out the worklist commands on the project model that CKeldraApp holds, and answers
 * whether some of them are available now. NewWorklist and OpenWorklist first pass through
 * CheckUnsavedWorklist, which stops them by throwing CVxUserAbortException. Worklist files are
 * read into a separate model, whose items are then handed to the live one or added to it path by
 * path. The application's worklist path decides where a save goes: to that file, or to the
 * registry while the path is empty. Capture takes its target file from the selected item, so a
 * recording is listed before it exists.
 */
#include "CKeldraAppProjectState.h"

#include "CKeldraApp.h"
#include "CKeldraCountDownDlg.h"
#include "CKeldraMediaItemPropertiesDlg.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraTargetFormats.h"
#include "CVxExceptionKinds.h"
#include "CVxStringDepository.h"
#include "CWaitCursor.h"
#include "FoundationGuids.h"
#include "IMessage.h"
#include "IObserver.h"
#include "KeldraLongWork.h"
#include "KeldraRegistryNames.h"
#include "KeldraRegistryStore.h"
#include "KeldraWorklistFile.h"
#include "KeldraWorklistMessageIds.h"

namespace {

// Keys into the StateTexts table; a new text needs a value here and an entry there.
enum StateText
{
    ImportFailedText = 0,
    UnknownErrorText = 1,
    SaveChangesText = 3,
    UnsavedWorklistText = 4
};

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid.
const CVxStringDepository& StateTexts()
{
    static const CVxStringDepository texts = {
        {ImportFailedText, "Failed to import worklist file."},
        {UnknownErrorText, "Unknown error occurred."},
        {SaveChangesText, "Save changes to %s?"},
        {UnsavedWorklistText,
         "Current worklist has not been saved, are you sure you want to proceed and loose changes?"},
    };
    return texts;
}

// The file routines of CKeldraApp throw CVxException with an empty text; such an error is shown as
// "Unknown error occurred." instead of an empty box.
void ShowError(const CVxException& error)
{
    const CString text = error.GetText();
    AfxMessageBox(text.IsEmpty() ? StateTexts().GetString(UnknownErrorText) : text, MB_OK | MB_ICONERROR);
}

// Notes whether reading a worklist stopped at a bad item. It lives on the reader's stack.
class LoadFailureWatch : public stingray::foundation::IObserver
{
public:
    // A null `object` makes this a pure test for the interface; otherwise the pointer is set to
    // null on a mismatch.
    bool QueryGuid(REFGUID guid, void** object) override
    {
        const bool match = guid == stingray::foundation::IID_IObserver;
        if (object != nullptr)
            *object = match ? static_cast<stingray::foundation::IObserver*>(this) : nullptr;
        return match;
    }
    // The counts are constant because the stack frame owns the object. Holding a reference does
    // not keep it alive, so it must be removed from its subject before the frame ends.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // Other messages are ignored, and the flag is not reset, so one watch serves one read.
    void OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage* message) override
    {
        if (message->GetTypeID() == WorklistLoadFailedMessageId)
            failed = true;
    }

    bool failed = false;
};

} // namespace

// Throws rather than returning null, which is why callers use the result without a test.
RefPtr<CKeldraProjectModel> CKeldraAppProjectState::Worklist() const
{
    RefPtr<CKeldraProjectModel> worklist;
    KeldraGetApp()->GetProjectModel(worklist);
    if (!worklist)
        throw CVxException("");
    return worklist;
}

// A paused capture still counts as busy. With no source model nothing can be capturing, so the
// answer is TRUE.
BOOL CKeldraAppProjectState::IsIdle() const
{
    RefPtr<CKeldraSourceModel> source;
    KeldraGetApp()->GetSourceModel(source);
    if (!source)
        return TRUE;
    const int state = source->GetCaptureState();
    return state != CKeldraSourceModel::Capturing && state != CKeldraSourceModel::Paused;
}

BOOL CKeldraAppProjectState::HasOneSelectedItem() const
{
    RefPtr<CKeldraProjectModel> worklist = Worklist();
    return worklist->GetSelectedCount() == 1 && worklist->GetFirstSelectedIndex() != -1;
}

// Returning normally means the caller may replace the worklist; CVxUserAbortException means it
// must leave it alone. A Cancel in SaveModified passes straight through, since that call stands
// outside the try block.
void CKeldraAppProjectState::CheckUnsavedWorklist()
{
    CKeldraApp* app = KeldraGetApp();
    if (app->GetWorklistPath().IsEmpty())
    {
        // A worklist without a path is judged by its item count, not by its modified flag. Yes
        // goes on without saving; an empty list asks nothing.
        if (Worklist()->GetCount() > 0 &&
            AfxMessageBox(StateTexts().GetString(UnsavedWorklistText), MB_YESNO | MB_ICONQUESTION) != IDYES)
            throw CVxUserAbortException("");
        return;
    }
    // FALSE covers both an unmodified worklist and the answer No, so neither one saves.
    if (!SaveModified())
        return;
    try
    {
        SaveWorklist();
    }
    catch (const CVxException& error)
    {
        // Shown here; the command ends as if cancelled, so the unsaved worklist stays on screen.
        ShowError(error);
        throw CVxUserAbortException("");
    }
}

void CKeldraAppProjectState::NewWorklist()
{
    try
    {
        CheckUnsavedWorklist();
    }
    catch (const CVxUserAbortException&)
    {
        return;
    }
    Worklist()->RemoveAll();
    // The path is cleared before the save, so SaveWorklist stores the empty list in the registry.
    // In the other order it would write the empty list over the previous worklist file.
    KeldraGetApp()->SetWorklistPath(CString());
    SaveWorklist();
}

// Replaces the live worklist's items with those of the file. An exception from the read leaves the
// live worklist untouched, because nothing is moved until the read has ended.
void CKeldraAppProjectState::ReadWorklistFile(const CString& path)
{
    CKeldraApp* app = KeldraGetApp();
    RefPtr<CKeldraProjectModel> worklist = Worklist();
    RefPtr<CKeldraProjectModel> read(new CKeldraProjectModel(*app));
    // A large file is read in slices, between which the windows answer and repaint.
    read->SetPause(&KeldraLongWork::Answer);
    // Declared after `read` and so destroyed before it; both the normal and the failing path
    // therefore remove the observer, or the model would keep a dangling pointer.
    LoadFailureWatch watch;
    read->AddObserver(&watch);
    try
    {
        KeldraLongWork work;
        app->ReadSerializableFile(path, read.Get());
    }
    catch (...)
    {
        read->RemoveObserver(&watch);
        throw;
    }
    read->RemoveObserver(&watch);
    if (watch.failed)
    {
        // As a read into the live worklist would end: told to its observers, then empty.
        worklist->Broadcast(WorklistLoadFailedMessageId);
        worklist->RemoveAll();
        // With the flag cleared, SaveModified asks nothing about the emptied list.
        worklist->m_modified = FALSE;
        return;
    }
    // The read worklist's items become the live one's as they are: storing them and reading them
    // again took as long as the first reading.
    worklist->TakeItemsOf(*read);
}

// An empty path asks the user for a file. Errors from the read are not caught here but reach the
// caller, as in CKeldraApp::OpenDocumentFile.
void CKeldraAppProjectState::OpenWorklist(const CString& requestedPath)
{
    CKeldraApp* app = KeldraGetApp();
    CString path = requestedPath;
    if (path.IsEmpty() && !app->BrowseWorklistToOpen(path, FALSE))
        return;
    // Opening the current file again does nothing, whatever the letter case: "C:\Lists\Day" equals
    // "c:\lists\day". The test comes before the unsaved check, so no question is asked either.
    if (path.CompareNoCase(app->GetWorklistPath()) == 0)
        return;
    try
    {
        CheckUnsavedWorklist();
    }
    catch (const CVxUserAbortException&)
    {
        return;
    }
    ReadWorklistFile(path);
    // Set after the read, so a read that throws leaves the former path in place.
    app->SetWorklistPath(path);
}

// Asks but does not save: TRUE means the caller should save, FALSE that there is nothing to save
// or the user said No. Cancel throws, which keeps it apart from No.
BOOL CKeldraAppProjectState::SaveModified()
{
    RefPtr<CKeldraProjectModel> worklist = Worklist();
    if (!worklist->m_modified)
        return FALSE;
    CString prompt;
    prompt.Format(StateTexts().GetString(SaveChangesText), KeldraGetApp()->GetWorklistTitle().GetString());
    const int answer = AfxMessageBox(prompt, MB_YESNOCANCEL);
    if (answer == IDCANCEL)
        throw CVxUserAbortException("");
    return answer == IDYES;
}

// The path is taken by value, so a changed extension stays within this call and the caller's
// string keeps the name it had.
void CKeldraAppProjectState::WriteWorklistTo(CString path)
{
    if (!m_files.HasExtension(path, WorklistFileExtension))
        path = m_files.ChangeExtension(path, WorklistFileExtension);
    KeldraGetApp()->WriteSerializableFile(path, Worklist().Get());
}

void CKeldraAppProjectState::SaveWorklist()
{
    const CString& path = KeldraGetApp()->GetWorklistPath();
    if (path.IsEmpty())
    {
        SaveToRegistry(GetEntrySectionName(WorklistEntryId), GetRegistryEntryName(WorklistEntryId), Worklist().Get());
        return;
    }
    WriteWorklistTo(path);
}

void CKeldraAppProjectState::SaveWorklistAs()
{
    CString path;
    if (!KeldraGetApp()->BrowseWorklistToSave(path))
        return;
    // Done here rather than through WriteWorklistTo, because SetWorklistPath below needs the name
    // the file was really written under.
    if (!m_files.HasExtension(path, WorklistFileExtension))
        path = m_files.ChangeExtension(path, WorklistFileExtension);
    KeldraGetApp()->WriteSerializableFile(path, Worklist().Get());
    // Reached only when the write did not throw, so a failed save keeps the former path.
    KeldraGetApp()->SetWorklistPath(path);
}

// Writes a copy: the worklist path is not changed, so later saves still go where they went before.
void CKeldraAppProjectState::ExportWorklist()
{
    CString path;
    if (!KeldraGetApp()->BrowseWorklistToSave(path))
        return;
    WriteWorklistTo(path);
}

// Unlike OpenWorklist, this leaves the worklist path as it is and refreshes the thumbnails after
// the read.
void CKeldraAppProjectState::ImportWorklist(const CString& requestedPath)
{
    CString path = requestedPath;
    if (path.IsEmpty() && !KeldraGetApp()->BrowseWorklistToOpen(path, TRUE))
        return;
    ReadWorklistFile(path);
    RefPtr<CKeldraProjectModel> worklist = Worklist();
    KeldraLongWork work;
    // Set on the live model, which outlives this call, so both ways out clear it again.
    worklist->SetPause(&KeldraLongWork::Answer);
    try
    {
        worklist->RefreshThumbnails();
    }
    catch (...)
    {
        worklist->SetPause(nullptr);
        throw;
    }
    worklist->SetPause(nullptr);
}

// Gives the extensions in table order and in upper case; AddExistingVideos upper-cases the file's
// extension too, which makes the comparison ignore case.
void CKeldraAppProjectState::GetTargetExtensions(CStringArray& extensions) const
{
    extensions.RemoveAll();
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    POSITION pos = formats->GetStartPosition();
    while (pos != nullptr)
    {
        CKeldraTargetFormat format;
        int number = 0;
        formats->GetNextFormat(pos, format, number);
        CString extension = format.GetExtension(TRUE, TRUE);
        extension.MakeUpper();
        extensions.Add(extension);
    }
}

// Returns the item's index in either case: a path already listed is not added again, and
// IsPathAbsent supplies the index of the existing item.
int CKeldraAppProjectState::AddFilePath(const CString& path)
{
    RefPtr<CKeldraProjectModel> worklist = Worklist();
    int index = -1;
    if (!worklist->IsPathAbsent(path, index))
        return index;
    CString folder = m_files.GetPath(path);
    m_files.SetTrailingSlash(folder, FALSE);
    return worklist->AddFile(folder, m_files.GetFileName(path));
}

// Takes over just the paths of the file's items, through AddFilePath, so those already listed are
// skipped. AddExistingVideos calls it inside its own AsOneChange, so the two changes nest.
void CKeldraAppProjectState::AddItemsOfWorklistFile(const CString& path)
{
    try
    {
        RefPtr<CKeldraProjectModel> read(new CKeldraProjectModel(*KeldraGetApp()));
        KeldraGetApp()->ReadSerializableFile(path, read.Get());
        Worklist()->AsOneChange([&] {
            for (int i = 0; i < read->GetCount(); ++i)
                AddFilePath(read->GetItem(i)->GetFullPath());
        });
    }
    catch (const CVxException& error)
    {
        // An error with a text of its own goes on unchanged; an empty one, like the file routines
        // throw, gets the import text.
        if (*error.GetText() != '\0')
            throw;
        throw CVxException(StateTexts().GetString(ImportFailedText));
    }
    catch (...)
    {
        throw CVxException(StateTexts().GetString(ImportFailedText));
    }
}

void CKeldraAppProjectState::AddExistingVideos()
{
    try
    {
        CStringArray paths;
        if (!KeldraGetApp()->BrowseMediaFiles(paths))
            return;
        CStringArray targetExtensions;
        GetTargetExtensions(targetExtensions);
        CString worklistExtension(WorklistFileExtension);
        worklistExtension.MakeUpper();
        RefPtr<CKeldraProjectModel> worklist = Worklist();
        // Stays -1 when the chosen file is a worklist or has an unknown extension, and then
        // nothing is selected below.
        int added = -1;
        // The whole add is one change of the list: the pane rebuilds once, not once per file. A
        // file refused half-way still leaves the ones before it listed, and shown, before its
        // error.
        worklist->AsOneChange([&] {
            for (INT_PTR i = 0; i < paths.GetSize(); ++i)
            {
                CString extension = m_files.GetExtension(paths[i]);
                extension.MakeUpper();
                if (extension == worklistExtension)
                {
                    AddItemsOfWorklistFile(paths[i]);
                    continue;
                }
                // A file whose extension matches no target format is passed over without a
                // message. The break keeps a path from being added twice if two formats share an
                // extension.
                for (INT_PTR j = 0; j < targetExtensions.GetSize(); ++j)
                {
                    if (extension != targetExtensions[j])
                        continue;
                    added = AddFilePath(paths[i]);
                    break;
                }
            }
        });
        // Selected after the list has been rebuilt with the item, as a single add always was.
        if (paths.GetSize() == 1 && added != -1)
            worklist->SelectOnly(added);
        // An error inside the change skips this call and the selection above.
        worklist->RefreshThumbnails();
    }
    catch (const CVxException& error)
    {
        ShowError(error);
    }
}

void CKeldraAppProjectState::NewVideoRecording()
{
    try
    {
        CString path;
        if (!KeldraGetApp()->BrowseNewMediaFile(path) || path.IsEmpty())
            return;
        // Lists the path without creating a file. A path already in the worklist is selected
        // again, since AddFilePath returns its index.
        Worklist()->SelectOnly(AddFilePath(path));
    }
    catch (const CVxException& error)
    {
        ShowError(error);
    }
}

// Works on the first selected item and does not itself require a single selection;
// CanStartCapturing tests for that. The target format is set on the stream before the capture
// starts.
void CKeldraAppProjectState::StartCapture(IKeldraOverwriteOptionsCoordinator& overwrite,
                                          IKeldraInterleaveOptionsCoordinator& interleave,
                                          IKeldraRoundSourceBoundsOptionsCoordinator& round)
{
    CWaitCursor wait;
    RefPtr<CKeldraProjectModel> worklist = Worklist();
    const int selected = worklist->GetFirstSelectedIndex();
    if (selected == -1)
        return;
    CString targetPath = worklist->GetItem(selected)->GetFullPath();
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    const int format = formats->FindByExtension(m_files.GetExtension(targetPath));
    CKeldraApp* app = KeldraGetApp();
    RefPtr<CKeldraSourceModel> source;
    app->GetSourceModel(source);
    RefPtr<CKeldraSourceStreamModel> stream = source->GetStreamModel();
    // An extension that belongs to no target format is captured as AVI; CanSpeedUpSelectedItem
    // follows the same rule.
    stream->SetTargetFormat(format == -1 ? CKeldraTargetFormats::AviFormat : format);
    RefPtr<CKeldraAppSettingsModel> settings;
    app->GetSettingsModel(settings);
    if (settings->GetWaitBeforeCapture())
    {
        CKeldraCountDownDlg countDown;
        countDown.SetDelay(settings->GetStartDelay());
        // A result other than 0 gives up the capture; the target format set above stays set.
        if (countDown.DoModal() != 0)
            return;
    }
    CWnd* mainWindow = AfxGetMainWnd();
    stream->StartCapture(overwrite, interleave, round, mainWindow != nullptr ? mainWindow->GetSafeHwnd() : nullptr,
                         targetPath);
}

void CKeldraAppProjectState::PlaySelectedItemNormal()
{
    RefPtr<CKeldraItemModel> item = TheSelectedItem();
    if (item.Get() != nullptr)
        item->PlayNormalSize(nullptr);
}

void CKeldraAppProjectState::PlaySelectedItemFullScreen()
{
    RefPtr<CKeldraItemModel> item = TheSelectedItem();
    if (item.Get() != nullptr)
        item->PlayFullScreen(nullptr);
}

void CKeldraAppProjectState::ShowSelectedItemInfo()
{
    RefPtr<CKeldraItemModel> item = TheSelectedItem();
    if (item.Get() != nullptr)
        item->ShowProperties(nullptr);
}

void CKeldraAppProjectState::SpeedUpSelectedItem()
{
    RefPtr<CKeldraItemModel> item = TheSelectedItem();
    if (item.Get() == nullptr)
        return;
    // `item` holds a reference while the dialog runs, so the model lives at least as long as the
    // dialog.
    CKeldraMediaItemPropertiesDlg speedUp;
    speedUp.SetModel(item.Get());
    speedUp.DoModal();
}

// Empty unless exactly one item is selected, so the commands that call this do nothing for none or
// several.
RefPtr<CKeldraItemModel> CKeldraAppProjectState::TheSelectedItem() const
{
    if (!HasOneSelectedItem())
        return RefPtr<CKeldraItemModel>();
    RefPtr<CKeldraProjectModel> worklist = Worklist();
    return worklist->GetItem(worklist->GetFirstSelectedIndex());
}

BOOL CKeldraAppProjectState::CanSaveWorklist()
{
    return Worklist()->m_modified && IsIdle();
}

BOOL CKeldraAppProjectState::CanPlaySelectedItem()
{
    // IsIdle comes first, so during a capture the answer is FALSE without a look at the worklist.
    return IsIdle() && HasOneSelectedItem();
}

BOOL CKeldraAppProjectState::CanShowSelectedItemInfo()
{
    return Worklist()->GetSelectedCount() == 1 && IsIdle();
}

BOOL CKeldraAppProjectState::CanStartCapturing()
{
    return Worklist()->GetSelectedCount() == 1 && IsIdle();
}

BOOL CKeldraAppProjectState::CanSpeedUpSelectedItem()
{
    if (!IsIdle() || !HasOneSelectedItem())
        return FALSE;
    RefPtr<CKeldraProjectModel> worklist = Worklist();
    const CString path = worklist->GetItem(worklist->GetFirstSelectedIndex())->GetFullPath();
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    const int format = formats->FindByExtension(m_files.GetExtension(path));
    // -1 is accepted because StartCapture records an unknown extension as AVI. A path found under
    // another format gives FALSE.
    return format == -1 || format == CKeldraTargetFormats::AviFormat;
}
