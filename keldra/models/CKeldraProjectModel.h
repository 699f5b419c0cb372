// The worklist: the ordered list of media files (items) that the main window shows, records
// into, plays, renames and deletes. A subject for the views and dialogs, and an observer of its
// own items and of the capture source model, so that a finished recording lands in the list.
// Stored whole as a worklist file or as the registry value "Worklist", both the same bytes.
// Every index is a position in the list; -1 stands for the first selected item where an
// operation says so. User-interface thread only.
#pragma once

#include <functional>
#include <utility>

#include "CArray.h"
#include "CKeldraItemModel.h"
#include "CKeldraThumbnailsManager.h"
#include "CKeldraWorklistPathIndex.h"
#include "CRefCountImpl.h"
#include "CStringArray.h"
#include "CVxSubjectObserverImp.h"
#include "IKeldraAppServices.h"
#include "IVxSerializable.h"
#include "RefPtr.h"

class CKeldraProjectModel : public stingray::foundation::CRefCountImpl<CVxSubjectObserverImp>, public IVxSerializable
{
public:
    // An empty worklist adding captured files, not modified.
    explicit CKeldraProjectModel(IKeldraAppServices& services);

    // Lookup and selection.
    int GetCount() const { return static_cast<int>(m_items.GetSize()); }
    // -1 gives the first selected item's index (-1 when none); an index outside the list gives -1.
    int ResolveIndex(int index) const;
    // CVxException with an empty text when the index resolves to -1.
    RefPtr<CKeldraItemModel> GetItem(int index) const;
    int IndexOfItem(const CKeldraItemModel* item) const;
    int GetFirstSelectedIndex() const;
    int GetSelectedCount() const;
    void GetSelectedIndices(CArray<int>& indices) const;
    // One flag per item (non-zero selects); an array of another length changes nothing.
    void SetSelection(const CArray<int>& flags);
    // CVxInvalidArgumentException for an index outside a non-empty list.
    void SelectOnly(int index);
    // TRUE for an empty path, or when no item has the path (letter case aside), with the index
    // at the item count; FALSE with the index of the item that has it.
    BOOL IsPathAbsent(const CString& path, int& index) const;
    void GetPathsOfItems(const CArray<int>& indices, CStringArray& paths, BOOL existingOnly) const;

    // Changing the list; the worklist's texts for the failures.
    int AddFile(const CString& folder, const CString& name);
    int AddItem(CKeldraItemModel* item);
    void RenameItem(int index, const CString& newName);
    // Walks the indices from the last to the first, so ascending indices stay valid.
    void RemoveItems(const CArray<int>& indices);
    void RemoveAll();
    // To the recycle bin unless permanently; the items stay listed.
    void DeleteFilesOfItems(const CArray<int>& indices, BOOL permanently);
    RefPtr<CKeldraItemModel> CreateItem();

    // Thumbnails. The manager is made on first use and kept; making it sets up the toolkit and
    // throws what that throws.
    RefPtr<CKeldraThumbnailsManager> GetThumbnailsManager();
    // The manager's cache folder: empty closes the cache, any other opens its file for reading.
    void SetThumbnailsCacheFolder(const CString& folder);
    // Pictures from the cache alone for every item without a valid one; an item whose picture
    // cannot be had stays as it was.
    void RefreshThumbnails();
    // Called now and then while a large worklist is read or its pictures are looked for, so the
    // caller can keep the windows answering; empty calls nothing. The list must not change in it.
    void SetPause(std::function<void()> pause) { m_pause = std::move(pause); }
    // A picture for one item, from the cache or made; the item is marked valid first, so a picture
    // that cannot be made is not asked for again. -1 does nothing.
    void UpdateThumbnail(int index);
    // Rewrites the folder's cache file from the items' pictures, keeping exactly those of the
    // listed files; an empty list or folder leaves the file alone.
    void SaveThumbnailsCache(const CString& folder);

    // Replaces this worklist's items with the other's, which is left empty, and takes its
    // add-captured-files flag: a worklist read apart becomes the live one without being read
    // again. One change notice; not modified after.
    void TakeItemsOf(CKeldraProjectModel& other);
    // Runs the work as one change of the list: the change notices of what it does wait, and one
    // goes out after it, however it ends, so each view rebuilds once for a whole add.
    template <typename Work>
    void AsOneChange(Work work);

    // Sets the modified flag, then broadcasts WorklistChangedMessageId (at the end of the
    // outermost AsOneChange while one runs).
    void NotifyChanged();
    void Broadcast(unsigned int typeId);
    void BroadcastItemChanged(int index);

    // Reading stops at a bad item: WorklistLoadFailedMessageId, then an empty list.
    void Serialize(CArchive& ar) override;

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;

    // Read and written directly by the preferences and the wizard; stored in the worklist file.
    BOOL m_addCapturedFiles;
    // Set by every change of the list or of an item's file; cleared when the worklist is stored
    // or read.
    BOOL m_modified;

protected:
    ~CKeldraProjectModel() override;

private:
    void OnTargetFileChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnItemThumbnailChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnItemFileChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    int IndexOfSubject(const stingray::foundation::ISubject* subject) const;
    // AddItem's checks and append, without the change notice.
    int AppendItem(CKeldraItemModel* item);
    void LoadItems(CArchive& ar, int count);
    // Calls the pause at every thousandth step of a walk.
    void PauseEvery(int step);
    void BeginChange();
    void EndChange();

    IKeldraAppServices& m_services;
    RefPtr<CKeldraThumbnailsManager> m_thumbnails;
    CArray<RefPtr<CKeldraItemModel>, const RefPtr<CKeldraItemModel>&> m_items;
    // The full paths of the listed items, kept as items come, go and change their file.
    CKeldraWorklistPathIndex m_paths;
    std::function<void()> m_pause;
    // AsOneChange's nesting and whether a change notice waits for its end.
    int m_changeDepth = 0;
    BOOL m_changePending = FALSE;
};

template <typename Work>
void CKeldraProjectModel::AsOneChange(Work work)
{
    BeginChange();
    try
    {
        work();
    }
    catch (...)
    {
        EndChange();
        throw;
    }
    EndChange();
}
