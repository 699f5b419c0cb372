// One entry of the worklist: a media file named by its folder and file name, the worklist
// view's selection flag and a small thumbnail. Its observers (the worklist, views) hear of each
// change of its file (ItemFileChangedMessageId) and of its thumbnail's validity
// (ItemThumbnailChangedMessageId). User-interface thread only.
#pragma once

#include "CRefCountImpl.h"
#include "CString.h"
#include "CVxMemMappedRGBBmp.h"
#include "IKeldraAppServices.h"
#include "ISubjectImpl.h"
#include "IVxSerializable.h"
#include "RefPtr.h"

class CWnd;

class CKeldraItemModel : public stingray::foundation::CRefCountImpl<stingray::foundation::ISubjectImpl>,
                         public IVxSerializable
{
public:
    // An item without folder or name, not selected, with an empty thumbnail that is not valid.
    explicit CKeldraItemModel(IKeldraAppServices& services);

    CString GetFolder() const { return m_folder; }
    CString GetFileName() const { return m_fileName; }
    // The name alone for an empty folder, else folder, separator and name.
    CString GetFullPath() const;
    // The full path, shown as the entry's tool tip.
    CString GetInfoTip() const { return GetFullPath(); }
    // The whole size of the file in bytes; 0 when its status cannot be read.
    ULONGLONG GetFileSize() const;
    BOOL IsSelected() const { return m_selected; }
    BOOL IsThumbnailValid() const { return m_thumbnailValid; }
    // The item's one thumbnail bitmap with a reference added; its pixels change, never the object.
    RefPtr<CVxMemMappedRGBBmp> GetThumbnail() const { return m_thumbnail; }

    // Written by the worklist only; no message.
    void SetSelected(BOOL selected) { m_selected = selected; }
    // A change of the flag broadcasts; becoming FALSE empties the bitmap first.
    void SetThumbnailValid(BOOL valid);
    // Stores the folder, invalidates the thumbnail and broadcasts, also for the same folder.
    void SetFolder(const CString& folder);
    // Refuses an invalid name (CVxException), fixes its extension, renames the file on disk when
    // the item already had a name and its file exists (CVxException with an empty text when the
    // shell does not; the old name stays), then stores the name, invalidates and broadcasts.
    void SetFileName(const CString& name);
    static void FixExtension(CString& name, const CString& defaultExtension);

    // Plays the file through the application's services (IKeldraAppServices::PlayFile: the media
    // player dialog, parent null: the thread's main window), in full screen when the settings say
    // so. A missing file throws CVxItemNotFoundException before any dialog; a file the player
    // cannot play throws CVxException.
    void Play(CWnd* parent);
    void PlayNormalSize(CWnd* parent);
    void PlayFullScreen(CWnd* parent);
    // Runs the File Information sheet on the file through the application's services; a missing
    // file throws CVxItemNotFoundException before any sheet, a file the sheet cannot read its
    // CVxHRFailedException.
    void ShowProperties(CWnd* parent);

    // Deletes the file so it can be recorded again (CVxException when it exists and cannot be
    // removed), then invalidates the thumbnail.
    void ResetFile();
    // Gives the file the size through the application's spare capture control, then invalidates
    // the thumbnail. A failed call of the control throws CVxHRFailedException with its code and
    // leaves the thumbnail flag as it was.
    void PreallocateFile(int megabytes);

    // The folder, then the file name. Loading sets both as SetFolder and SetFileName do, which
    // validates the name and never renames a file, since a loading item has no name yet.
    void Serialize(CArchive& ar) override;

protected:
    ~CKeldraItemModel() override;

private:
    // The full path; CVxItemNotFoundException when no file is there.
    CString ExistingFullPath() const;
    void PlayFile(CWnd* parent, BOOL fullScreen);
    void Broadcast(unsigned int typeId);

    IKeldraAppServices& m_services;
    CString m_folder;
    CString m_fileName;
    BOOL m_selected;
    BOOL m_thumbnailValid;
    RefPtr<CVxMemMappedRGBBmp> m_thumbnail;
};
