/*
 * Keeps a media file's folder and name and carries out the work on that file: renaming, playing,
 * deleting, preallocating, storing and loading. The path is built anew by GetFullPath at each use,
 * so a changed folder or name counts at once. Operations that alter the file or its name end by
 * invalidating the thumbnail, and observers are told through Broadcast. Failures reach the caller
 * as exceptions, several with a text from the table below.
 */
#include "CKeldraItemModel.h"

#include "CArchive.h"
#include "CFile.h"
#include "CFileException.h"
#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "CVxFileUtility.h"
#include "CVxMessage.h"
#include "CVxShellFileOperation.h"
#include "CVxStringDepository.h"
#include "CWinApp.h"
#include "VxHResult.h"
#include "KeldraItemNames.h"
#include "KeldraShellOwner.h"
#include "KeldraWorklistFile.h"
#include "KeldraWorklistMessageIds.h"

namespace {
enum ItemText
{
    AccessDeniedText = 1,
    InvalidNameText = 2,
    FileNotFoundText = 3,
    CannotPlayText = 4
};

// The table is built on the first call and then shared by all items.
const CVxStringDepository& ItemTexts()
{
    static const CVxStringDepository texts{
        {AccessDeniedText, "Access is denied."},
        {InvalidNameText,
         "Invalid file name.\nFile name can't be blank, and can't contain any of the following characters:\n\\:?<>*|"},
        {FileNotFoundText, "File not found."},
        {CannotPlayText, "Can't play file.\nFile may be invalid, corrupted, or the required codecs is not installed."}};
    return texts;
}
} // namespace

CKeldraItemModel::CKeldraItemModel(IKeldraAppServices& services)
    : m_services(services), m_selected(FALSE), m_thumbnailValid(FALSE), m_thumbnail(new CVxMemMappedRGBBmp())
{
}

CKeldraItemModel::~CKeldraItemModel() = default;

CString CKeldraItemModel::GetFullPath() const
{
    return CVxFileUtility().CombinePath(m_folder, m_fileName);
}

ULONGLONG CKeldraItemModel::GetFileSize() const
{
    CFileStatus status;
    if (!CFile::GetStatus(GetFullPath(), status))
    {
        return 0;
    }
    return status.m_size;
}

void CKeldraItemModel::SetThumbnailValid(BOOL valid)
{
    // The negations compare truth rather than value: with TRUE stored, a 2 gives 0 == 0, counts as
    // no change and sends nothing.
    if (!valid == !m_thumbnailValid)
    {
        return;
    }
    m_thumbnailValid = valid ? TRUE : FALSE;
    if (!m_thumbnailValid)
    {
        m_thumbnail->ReleaseBitmap();
    }
    // Sent last, so that observers already find the new flag and, when it is FALSE, the emptied
    // bitmap.
    Broadcast(ItemThumbnailChangedMessageId);
}

void CKeldraItemModel::SetFolder(const CString& folder)
{
    m_folder = folder;
    // This sends a message only if the thumbnail was valid, so observers get either one message or
    // two from a change of folder.
    SetThumbnailValid(FALSE);
    Broadcast(ItemFileChangedMessageId);
}

void CKeldraItemModel::SetFileName(const CString& name)
{
    CVxFileUtility files;
    // The name is checked as the caller gave it, before its extension is fixed.
    if (!files.IsValidFileName(name))
    {
        throw CVxException(ItemTexts().GetString(InvalidNameText));
    }
    CString fixed(name);
    FixExtension(fixed, CString());
    // A new item, or one being read, has no file of its own to rename.
    const CString current = GetFullPath();
    if (!m_fileName.IsEmpty() && files.FileExists(current))
    {
        // No flags: the shell shows its own progress and errors.
        CVxShellFileOperation rename(KeldraShellOwner());
        rename.SetFlags(0);
        // The tests stop at the first failure, so the shell is not asked to rename unless both
        // paths were accepted; Rename reports success as 0.
        if (!rename.AddSource(current) || !rename.AddDestination(files.CombinePath(m_folder, fixed)) ||
            rename.Rename() != 0)
        {
            throw CVxException("");
        }
    }
    m_fileName = fixed;
    SetThumbnailValid(FALSE);
    Broadcast(ItemFileChangedMessageId);
}

void CKeldraItemModel::FixExtension(CString& name, const CString& defaultExtension)
{
    KeldraFixExtension(name, defaultExtension);
}

void CKeldraItemModel::Play(CWnd* parent)
{
    RefPtr<CKeldraAppSettingsModel> settings;
    // The setting is read at each call, so a change applies from the next play on.
    m_services.GetSettingsModel(settings);
    PlayFile(parent, settings->GetPlayWholeScreen());
}

void CKeldraItemModel::PlayNormalSize(CWnd* parent)
{
    PlayFile(parent, FALSE);
}

void CKeldraItemModel::PlayFullScreen(CWnd* parent)
{
    PlayFile(parent, TRUE);
}

void CKeldraItemModel::ShowProperties(CWnd* parent)
{
    m_services.ShowFileInformation(parent, ExistingFullPath());
}

CString CKeldraItemModel::ExistingFullPath() const
{
    const CString path = GetFullPath();
    if (!CVxFileUtility().FileExists(path))
    {
        throw CVxItemNotFoundException(ItemTexts().GetString(FileNotFoundText));
    }
    return path;
}

void CKeldraItemModel::PlayFile(CWnd* parent, BOOL fullScreen)
{
    if (!m_services.PlayFile(parent, ExistingFullPath(), fullScreen))
    {
        throw CVxException(ItemTexts().GetString(CannotPlayText));
    }
}

void CKeldraItemModel::ResetFile()
{
    const CString path = GetFullPath();
    // A file that is not there is no error: the item is already free to be recorded again.
    if (CVxFileUtility().FileExists(path))
    {
        try
        {
            CFile::Remove(path);
        }
        catch (CFileException* e)
        {
            // MFC throws this exception by pointer, so the handler has to delete it before
            // throwing its own, or it would leak.
            e->Delete();
            throw CVxException(ItemTexts().GetString(AccessDeniedText));
        }
    }
    SetThumbnailValid(FALSE);
}

void CKeldraItemModel::PreallocateFile(int megabytes)
{
    RefPtr<CKeldraSpare> spare;
    m_services.GetSpare(spare);
    const RefPtr<IVexoraCapture> control = spare->GetCaptureControl();
    try
    {
        const CVxBstr path(GetFullPath());
        // The control must know its target before it can preallocate. VxCheck turns a failed call
        // into an exception, which skips the remaining steps and goes to the handler.
        VxCheck(control->put_TargetFile(path.Get()));
        VxCheck(control->PreallocateFile(megabytes));
        // A failure here also reaches the handler, which then calls AfterStop a second time.
        VxCheck(control->AfterStop());
    }
    catch (...)
    {
        // The control lets go of the file whatever failed; its own failure here would hide the
        // first one.
        control->AfterStop();
        throw;
    }
    SetThumbnailValid(FALSE);
}

void CKeldraItemModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        KeldraStoreWorklistEntry(ar, m_folder, m_fileName);
        return;
    }
    CString folder;
    CString name;
    // Both texts are read before either setter runs, so an exception while reading leaves the item
    // as it was.
    KeldraLoadWorklistEntry(ar, folder, name);
    SetFolder(folder);
    // An invalid stored name throws here, when the new folder has already been set and announced.
    SetFileName(name);
}

void CKeldraItemModel::Broadcast(unsigned int typeId)
{
    // The message lives on the stack and ends with this call, so an observer must not keep its
    // address.
    CVxMessage message(typeId);
    UpdateAllObservers(nullptr, &message);
}
