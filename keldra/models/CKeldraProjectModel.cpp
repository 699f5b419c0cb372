#include "CKeldraProjectModel.h"

#include <map>
#include <memory>
#include <utility>

#include "CArchive.h"
#include "CException.h"
#include "CFile.h"
#include "CKeldraFolderListing.h"
#include "CKeldraItemChangedMessage.h"
#include "CKeldraTargetFileChangedMessage.h"
#include "CKeldraThumbnailsCache.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "CVxMemMappedRGBBmp.h"
#include "CVxMessage.h"
#include "CVxShellFileOperation.h"
#include "CVxStringDepository.h"
#include "CWaitCursor.h"
#include "KeldraMessageIds.h"
#include "KeldraShellOwner.h"
#include "KeldraWorklistFile.h"
#include "KeldraWorklistMessageIds.h"

namespace {
enum WorklistText
{
    AlreadyListedText = 1,
    RenameListedText = 2,
    BlankNameText = 3,
    EmptyNewNameText = 4,
    TooLongText = 5
};

const CVxStringDepository& WorklistTexts()
{
    static const CVxStringDepository texts{
        {AlreadyListedText, "Can't add new item, file already exist in the worklist."},
        {RenameListedText, "Can't rename item, file already exist in the worklist."},
        {BlankNameText, "Can't add new item, file name can't be blank."},
        {EmptyNewNameText, "Invalid file name.\n File name can't be blank."},
        {TooLongText, "Invalid file name.\n File name is too long. Please select smaller file name."}};
    return texts;
}

// The longest full path an item may have is one less.
const int kPathLimit = 260;

void ThrowWorklistText(int id)
{
    throw CVxException(WorklistTexts().GetString(id));
}

const int kCacheCreateMode = 2;

// Items read or looked at between two pauses of a long walk: a few milliseconds' work.
const int kStepsPerPause = 1000;

// A picture that cannot be had leaves its item without one and is no error of the worklist:
// whatever the toolkit, the cache or the framework throws is dropped here. TRUE when nothing was
// thrown.
template <typename Work>
BOOL ThumbnailWorkSucceeded(Work work)
{
    try
    {
        work();
        return TRUE;
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
    }
    return FALSE;
}
} // namespace

CKeldraProjectModel::CKeldraProjectModel(IKeldraAppServices& services)
    : m_addCapturedFiles(TRUE), m_modified(FALSE), m_services(services)
{
}

CKeldraProjectModel::~CKeldraProjectModel() = default;

int CKeldraProjectModel::ResolveIndex(int index) const
{
    if (index == -1)
    {
        return GetFirstSelectedIndex();
    }
    if (index < 0 || index >= GetCount())
    {
        return -1;
    }
    return index;
}

RefPtr<CKeldraItemModel> CKeldraProjectModel::GetItem(int index) const
{
    const int resolved = ResolveIndex(index);
    if (resolved == -1)
    {
        throw CVxException("");
    }
    return m_items[resolved];
}

int CKeldraProjectModel::IndexOfItem(const CKeldraItemModel* item) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (m_items[i].Get() == item)
        {
            return i;
        }
    }
    return -1;
}

int CKeldraProjectModel::IndexOfSubject(const stingray::foundation::ISubject* subject) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (static_cast<const stingray::foundation::ISubject*>(m_items[i].Get()) == subject)
        {
            return i;
        }
    }
    return -1;
}

int CKeldraProjectModel::GetFirstSelectedIndex() const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (m_items[i]->IsSelected())
        {
            return i;
        }
    }
    return -1;
}

int CKeldraProjectModel::GetSelectedCount() const
{
    int count = 0;
    for (int i = 0; i < GetCount(); ++i)
    {
        if (m_items[i]->IsSelected())
        {
            ++count;
        }
    }
    return count;
}

void CKeldraProjectModel::GetSelectedIndices(CArray<int>& indices) const
{
    indices.RemoveAll();
    for (int i = 0; i < GetCount(); ++i)
    {
        if (m_items[i]->IsSelected())
        {
            indices.Add(i);
        }
    }
}

void CKeldraProjectModel::SetSelection(const CArray<int>& flags)
{
    if (flags.GetSize() != m_items.GetSize())
    {
        return;
    }
    for (int i = 0; i < GetCount(); ++i)
    {
        m_items[i]->SetSelected(flags[i] != 0 ? TRUE : FALSE);
    }
    Broadcast(WorklistSelectionChangedMessageId);
}

void CKeldraProjectModel::SelectOnly(int index)
{
    if (m_items.IsEmpty())
    {
        return;
    }
    if (index < 0 || index >= GetCount())
    {
        throw CVxInvalidArgumentException("");
    }
    CArray<int> flags;
    flags.SetSize(m_items.GetSize());
    flags[index] = 1;
    SetSelection(flags);
}

BOOL CKeldraProjectModel::IsPathAbsent(const CString& path, int& index) const
{
    if (path.IsEmpty())
    {
        return TRUE;
    }
    // Of the items filed under the path, the first in the list.
    int first = -1;
    for (const void* item : m_paths.Find(path))
    {
        const int at = IndexOfItem(static_cast<const CKeldraItemModel*>(item));
        if (at >= 0 && (first < 0 || at < first))
        {
            first = at;
        }
    }
    if (first >= 0)
    {
        index = first;
        return FALSE;
    }
    index = GetCount();
    return TRUE;
}

void CKeldraProjectModel::GetPathsOfItems(const CArray<int>& indices, CStringArray& paths, BOOL existingOnly) const
{
    paths.RemoveAll();
    CVxFileUtility files;
    for (INT_PTR i = 0; i < indices.GetSize(); ++i)
    {
        const CString path = GetItem(indices[i])->GetFullPath();
        if (!existingOnly || files.FileExists(path))
        {
            paths.Add(path);
        }
    }
}

int CKeldraProjectModel::AddFile(const CString& folder, const CString& name)
{
    if (CVxFileUtility().CombinePath(folder, name).GetLength() >= kPathLimit)
    {
        ThrowWorklistText(TooLongText);
    }
    RefPtr<CKeldraItemModel> item = CreateItem();
    item->SetFolder(folder);
    item->SetFileName(name);
    return AddItem(item.Get());
}

int CKeldraProjectModel::AddItem(CKeldraItemModel* item)
{
    const int index = AppendItem(item);
    NotifyChanged();
    return index;
}

int CKeldraProjectModel::AppendItem(CKeldraItemModel* item)
{
    if (item->GetFileName().IsEmpty())
    {
        ThrowWorklistText(BlankNameText);
    }
    int listed = -1;
    const CString path = item->GetFullPath();
    if (!IsPathAbsent(path, listed))
    {
        ThrowWorklistText(AlreadyListedText);
    }
    item->AddObserver(static_cast<CVxObserverDispatcher*>(this));
    const int index = static_cast<int>(m_items.Add(RefPtr<CKeldraItemModel>(item)));
    m_paths.Set(item, path);
    return index;
}

void CKeldraProjectModel::RenameItem(int index, const CString& newName)
{
    if (newName.IsEmpty())
    {
        ThrowWorklistText(EmptyNewNameText);
    }
    RefPtr<CKeldraItemModel> item = GetItem(index);
    const CString current = item->GetFileName();
    if (current.IsEmpty())
    {
        ThrowWorklistText(BlankNameText);
    }
    CVxFileUtility files;
    // A new name without a recordable extension keeps the item's own.
    CString name(newName);
    CKeldraItemModel::FixExtension(name, files.GetExtension(current));
    const CString path = files.CombinePath(item->GetFolder(), name);
    if (path.GetLength() >= kPathLimit)
    {
        ThrowWorklistText(TooLongText);
    }
    // A change of letter case alone is no rename.
    if (name.CompareNoCase(current) == 0)
    {
        return;
    }
    int listed = -1;
    if (!IsPathAbsent(path, listed))
    {
        ThrowWorklistText(RenameListedText);
    }
    item->SetFileName(name);
}

void CKeldraProjectModel::RemoveItems(const CArray<int>& indices)
{
    for (INT_PTR i = indices.GetSize() - 1; i >= 0; --i)
    {
        const int resolved = ResolveIndex(indices[i]);
        if (resolved != -1)
        {
            // Removed items keep the worklist as their observer; a later change of one finds no
            // index and counts as a change of the list.
            m_paths.Remove(m_items[resolved].Get());
            m_items.RemoveAt(resolved);
        }
    }
    NotifyChanged();
}

void CKeldraProjectModel::RemoveAll()
{
    if (m_items.IsEmpty())
    {
        return;
    }
    m_paths.Clear();
    m_items.RemoveAll();
    NotifyChanged();
}

void CKeldraProjectModel::DeleteFilesOfItems(const CArray<int>& indices, BOOL permanently)
{
    CStringArray paths;
    GetPathsOfItems(indices, paths, TRUE);
    if (paths.IsEmpty())
    {
        return;
    }
    CVxShellFileOperation deletion(KeldraShellOwner());
    deletion.SetFlags(permanently ? FOF_NOCONFIRMATION : FOF_NOCONFIRMATION | FOF_ALLOWUNDO);
    if (!deletion.SetSources(paths) || deletion.Delete() != 0 || deletion.AnyOperationsAborted())
    {
        throw CVxException("");
    }
}

RefPtr<CKeldraItemModel> CKeldraProjectModel::CreateItem()
{
    return RefPtr<CKeldraItemModel>(new CKeldraItemModel(m_services));
}

RefPtr<CKeldraThumbnailsManager> CKeldraProjectModel::GetThumbnailsManager()
{
    if (!m_thumbnails)
    {
        m_thumbnails = RefPtr<CKeldraThumbnailsManager>(new CKeldraThumbnailsManager);
    }
    return m_thumbnails;
}

void CKeldraProjectModel::SetThumbnailsCacheFolder(const CString& folder)
{
    GetThumbnailsManager()->SetCacheFolder(folder);
}

void CKeldraProjectModel::RefreshThumbnails()
{
    // One wait cursor for the whole walk: setting the cursor for every item of a large worklist
    // costs far more than looking at the item.
    std::unique_ptr<CWaitCursor> wait;
    // Each folder is listed once, and its items' files are looked up in that listing: asking the
    // disk for each item costs, under Wine, a scan of the folder for every file that is not there,
    // minutes for a large worklist whose files were moved out of a full folder.
    std::map<CString, CKeldraFolderListing> listings;
    for (int i = 0; i < GetCount(); ++i)
    {
        PauseEvery(i);
        RefPtr<CKeldraItemModel> item = m_items[i];
        if (item->IsThumbnailValid())
        {
            continue;
        }
        if (!wait)
        {
            wait.reset(new CWaitCursor);
        }
        const CString folder = item->GetFolder();
        auto listing = listings.find(folder);
        if (listing == listings.end())
        {
            listing = listings.emplace(folder, CKeldraFolderListing(folder, m_pause)).first;
        }
        CTime modified;
        if (!listing->second.Find(item->GetFileName(), modified))
        {
            continue;
        }
        BOOL cached = FALSE;
        ThumbnailWorkSucceeded([&] {
            cached = GetThumbnailsManager()->GetCachedThumbnail(item->GetFullPath(), modified, item->GetThumbnail());
        });
        if (cached)
        {
            // The item's own message already told the views; they are told once more for the index.
            item->SetThumbnailValid(TRUE);
            BroadcastItemChanged(i);
        }
    }
}

void CKeldraProjectModel::UpdateThumbnail(int index)
{
    if (index == -1)
    {
        return;
    }
    RefPtr<CKeldraItemModel> item = GetItem(index);
    const CString path = item->GetFullPath();
    ThumbnailWorkSucceeded([&] {
        item->SetThumbnailValid(TRUE);
        if (CVxFileUtility().FileExists(path))
        {
            GetThumbnailsManager()->GetThumbnail(path, item->GetThumbnail(), FALSE);
            BroadcastItemChanged(index);
        }
    });
}

void CKeldraProjectModel::SaveThumbnailsCache(const CString& folder)
{
    if (m_items.IsEmpty() || folder.IsEmpty())
    {
        return;
    }
    // The manager holds the file open for reading; it lets go while the file is rewritten.
    RefPtr<CKeldraThumbnailsManager> manager = GetThumbnailsManager();
    const CString reading = manager->GetCacheFolder();
    manager->SetCacheFolder(CString());
    {
        CKeldraThumbnailsCache cache;
        cache.Open(folder, kCacheCreateMode);
        for (int i = 0; i < GetCount(); ++i)
        {
            RefPtr<CVxMemMappedRGBBmp> bitmap = m_items[i]->GetThumbnail();
            const CString path = m_items[i]->GetFullPath();
            CFileStatus status;
            if (!bitmap->IsEmpty() && CFile::GetStatus(path, status))
            {
                cache.Append(path, status.m_mtime, bitmap);
            }
        }
    }
    manager->SetCacheFolder(reading);
}

void CKeldraProjectModel::TakeItemsOf(CKeldraProjectModel& other)
{
    AsOneChange([&] {
        RemoveAll();
        m_addCapturedFiles = other.m_addCapturedFiles;
        // The other's items pass with their path index: each was checked as the other took it.
        for (int i = 0; i < other.GetCount(); ++i)
        {
            CKeldraItemModel* item = other.m_items[i].Get();
            item->RemoveObserver(static_cast<CVxObserverDispatcher*>(&other));
            item->AddObserver(static_cast<CVxObserverDispatcher*>(this));
        }
        m_items.Append(other.m_items);
        std::swap(m_paths, other.m_paths);
        other.m_items.RemoveAll();
        other.m_paths.Clear();
        if (!m_items.IsEmpty())
        {
            NotifyChanged();
        }
    });
    m_modified = FALSE;
}

void CKeldraProjectModel::PauseEvery(int step)
{
    if (m_pause && step > 0 && step % kStepsPerPause == 0)
    {
        m_pause();
    }
}

void CKeldraProjectModel::BeginChange()
{
    ++m_changeDepth;
}

void CKeldraProjectModel::EndChange()
{
    if (--m_changeDepth > 0 || !m_changePending)
    {
        return;
    }
    m_changePending = FALSE;
    Broadcast(WorklistChangedMessageId);
}

void CKeldraProjectModel::NotifyChanged()
{
    m_modified = TRUE;
    if (m_changeDepth > 0)
    {
        m_changePending = TRUE;
        return;
    }
    Broadcast(WorklistChangedMessageId);
}

void CKeldraProjectModel::Broadcast(unsigned int typeId)
{
    CVxMessage message(typeId);
    UpdateAllObservers(nullptr, &message);
}

void CKeldraProjectModel::BroadcastItemChanged(int index)
{
    CKeldraItemChangedMessage message(WorklistItemChangedMessageId, index);
    UpdateAllObservers(nullptr, &message);
}

void CKeldraProjectModel::OnTargetFileChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    const CString file = static_cast<CKeldraTargetFileChangedMessage*>(message)->GetFile();
    if (file.IsEmpty())
    {
        // A capture without a file of its own went into the selected item's file.
        const int selected = GetFirstSelectedIndex();
        if (selected != -1)
        {
            m_items[selected]->SetThumbnailValid(FALSE);
        }
        return;
    }
    int index = -1;
    if (!IsPathAbsent(file, index))
    {
        // Recorded again: its picture must be made again.
        m_items[index]->SetThumbnailValid(FALSE);
        return;
    }
    if (m_addCapturedFiles)
    {
        CVxFileUtility files;
        AddFile(files.GetPath(file), files.GetFileName(file));
    }
}

void CKeldraProjectModel::OnItemThumbnailChanged(stingray::foundation::ISubject* subject,
                                                 stingray::foundation::IMessage*)
{
    const int index = IndexOfSubject(subject);
    if (index >= 0)
    {
        BroadcastItemChanged(index);
    }
    else
    {
        NotifyChanged();
    }
}

void CKeldraProjectModel::OnItemFileChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage*)
{
    m_modified = TRUE;
    const int index = IndexOfSubject(subject);
    if (index >= 0)
    {
        m_paths.Set(m_items[index].Get(), m_items[index]->GetFullPath());
        BroadcastItemChanged(index);
    }
    else
    {
        NotifyChanged();
    }
}

void CKeldraProjectModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        KeldraStoreWorklistHeader(ar, m_addCapturedFiles, GetCount());
        for (int i = 0; i < GetCount(); ++i)
        {
            m_items[i]->Serialize(ar);
        }
        m_modified = FALSE;
        return;
    }
    const KeldraWorklistHeader header = KeldraLoadWorklistHeader(ar);
    m_addCapturedFiles = header.addCapturedFiles;
    try
    {
        LoadItems(ar, header.count);
        KeldraCheckWorklistEnd(ar);
    }
    catch (const CVxNoInterfaceException&)
    {
        throw;
    }
    catch (const CVxException&)
    {
        // A bad item spoils the whole list, also the items read before it.
        Broadcast(WorklistLoadFailedMessageId);
        RemoveAll();
    }
    m_modified = FALSE;
}

void CKeldraProjectModel::LoadItems(CArchive& ar, int count)
{
    // The items come as one change of the list, however the reading ends: each view rebuilds
    // once for the whole file, not once for every item.
    AsOneChange([&] {
        for (int i = 0; i < count; ++i)
        {
            PauseEvery(i);
            RefPtr<CKeldraItemModel> item = CreateItem();
            item->Serialize(ar);
            AddItem(item.Get());
        }
    });
}

const VXOBSERVERMAPENTRY* CKeldraProjectModel::GetObserverMap() const
{
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(TargetFileChangedMessageId, CKeldraProjectModel, OnTargetFileChanged),
        VX_OBSERVER_ENTRY(ItemThumbnailChangedMessageId, CKeldraProjectModel, OnItemThumbnailChanged),
        VX_OBSERVER_ENTRY(ItemFileChangedMessageId, CKeldraProjectModel, OnItemFileChanged), VX_OBSERVER_MAP_END};
    return map;
}
