// The application's worklist files and file dialogs: reading and writing a model as a file, the
// four dialogs whose filters come from the target formats, and the program's own path.
#include <vector>

#include "CArchive.h"
#include "CException.h"
#include "CFile.h"
#include "CKeldraApp.h"
#include "CKeldraTargetFormats.h"
#include "CVxException.h"
#include "CVxFileUtility.h"
#include "CWaitCursor.h"
#include "KeldraAppConstants.h"
#include "KeldraAppTexts.h"
#include "KeldraWorklistFile.h"
#include "VxFormatting.h"

namespace {

const int kArchiveBufferSize = 4096;
// The written file's companion while it is written: beside the target, so the move that puts
// it in place never crosses a volume.
const char kPartialFileSuffix[] = ".partial";

// The last filter index (1-based) of the two media dialogs, kept for the life of the process;
// 0 until one was chosen.
int g_newMediaFilterIndex = 0;
int g_mediaFilesFilterIndex = 0;

struct TargetFormatEntry
{
    CString name;
    CString extension;
};

// One entry per target format, in table order; `aviPosition` is the AVI format's 1-based place.
std::vector<TargetFormatEntry> TargetFormatEntries(int* aviPosition)
{
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    std::vector<TargetFormatEntry> entries;
    POSITION pos = formats->GetStartPosition();
    while (pos != nullptr)
    {
        CKeldraTargetFormat format;
        int number = 0;
        formats->GetNextFormat(pos, format, number);
        entries.push_back({format.GetName(), format.GetExtension(TRUE, TRUE)});
        if (number == CKeldraTargetFormats::AviFormat && aviPosition != nullptr)
            *aviPosition = static_cast<int>(entries.size());
    }
    return entries;
}

CString AviExtension()
{
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    CKeldraTargetFormat avi;
    formats->Lookup(avi, CKeldraTargetFormats::AviFormat);
    return avi.GetExtension(TRUE, TRUE);
}

CString WorklistFilter()
{
    CString filter;
    AppendFileFilter(filter, WorklistFilterName, FormatWildcard(WorklistFileExtension));
    EndFileFilter(filter);
    return filter;
}

// Closes the archive and the file after the model was written or read; a file error on the way
// aborts both and becomes a CVxException with an empty text.
void RunArchive(CFile& file, UINT mode, IVxSerializable* model)
{
    CArchive ar(&file, mode, kArchiveBufferSize);
    try
    {
        model->Serialize(ar);
        ar.Close();
        file.Close();
    }
    catch (CException* error)
    {
        error->Delete();
        ar.Abort();
        file.Abort();
        throw CVxException("");
    }
    catch (...)
    {
        ar.Abort();
        file.Abort();
        throw;
    }
}

} // namespace

void CKeldraApp::WriteSerializableFile(const CString& path, IVxSerializable* model)
{
    if (path.IsEmpty())
        return;
    CWaitCursor wait;
    // Written whole beside the file and moved over it, so a write that fails part-way (a full
    // disk) leaves the previous file as it was.
    const CString partialPath = path + kPartialFileSuffix;
    CFile file;
    if (!file.Open(partialPath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary))
        throw CVxException("");
    try
    {
        RunArchive(file, CArchive::store, model);
    }
    catch (...)
    {
        ::DeleteFileA(partialPath);
        throw;
    }
    if (!::MoveFileExA(partialPath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        ::DeleteFileA(partialPath);
        throw CVxException("");
    }
}

void CKeldraApp::ReadSerializableFile(const CString& path, IVxSerializable* model)
{
    if (path.IsEmpty())
        return;
    CVxFileUtility files;
    if (!files.FileExists(path))
        throw CVxException("");
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        throw CVxException("");
    CWaitCursor wait;
    RunArchive(file, CArchive::load, model);
}

BOOL CKeldraApp::BrowseNewMediaFile(CString& path)
{
    int aviPosition = 1;
    CString filter;
    for (const TargetFormatEntry& entry : TargetFormatEntries(&aviPosition))
        AppendFileFilter(filter, entry.name, FormatWildcard(entry.extension));
    EndFileFilter(filter);
    if (g_newMediaFilterIndex == 0)
        g_newMediaFilterIndex = aviPosition;
    CVxFileUtility files;
    CString& folder = m_settingsModel->GetDocumentsFolder();
    CString chosenFolder = folder;
    if (!files.BrowseForFile(AfxGetMainWnd(), path, chosenFolder, filter, AviExtension(), g_newMediaFilterIndex, FALSE,
                             0, KeldraAppTexts.GetString(CreateMediaFileTitleId),
                             KeldraAppTexts.GetString(OkButtonTextId)))
        return FALSE;
    folder = chosenFolder;
    return TRUE;
}

BOOL CKeldraApp::BrowseMediaFiles(CStringArray& paths)
{
    const std::vector<TargetFormatEntry> entries = TargetFormatEntries(nullptr);
    CString filter;
    CString allPatterns;
    for (const TargetFormatEntry& entry : entries)
    {
        AppendFileFilter(filter, entry.name, FormatWildcard(entry.extension));
        allPatterns += allPatterns.IsEmpty() ? FormatWildcard(entry.extension) : FormatExtraWildcard(entry.extension);
    }
    AppendFileFilter(filter, WorklistFilterName, FormatWildcard(WorklistFileExtension));
    allPatterns += FormatExtraWildcard(WorklistFileExtension);
    AppendFileFilter(filter, AllMediaFilterName, allPatterns);
    EndFileFilter(filter);
    if (g_mediaFilesFilterIndex == 0)
        g_mediaFilesFilterIndex = static_cast<int>(entries.size()) + 2;
    CVxFileUtility files;
    CString& folder = m_settingsModel->GetDocumentsFolder();
    CString chosenFolder = folder;
    if (!files.BrowseForFiles(AfxGetMainWnd(), paths, chosenFolder, filter, WorklistFileExtension,
                              g_mediaFilesFilterIndex, TRUE, 0, KeldraAppTexts.GetString(AddFilesTitleId),
                              KeldraAppTexts.GetString(OkButtonTextId)))
        return FALSE;
    folder = chosenFolder;
    return TRUE;
}

BOOL CKeldraApp::BrowseWorklistToOpen(CString& path, BOOL import)
{
    int filterIndex = 0;
    CVxFileUtility files;
    CString& folder = m_settingsModel->GetDocumentsFolder();
    CString chosenFolder = folder;
    const int titleId = import ? ImportWorklistTitleId : OpenWorklistTitleId;
    if (!files.BrowseForFile(AfxGetMainWnd(), path, chosenFolder, WorklistFilter(), WorklistFileExtension, filterIndex,
                             TRUE, 0, KeldraAppTexts.GetString(titleId), ""))
        return FALSE;
    folder = chosenFolder;
    return TRUE;
}

BOOL CKeldraApp::BrowseWorklistToSave(CString& path)
{
    int filterIndex = 0;
    CVxFileUtility files;
    CString& folder = m_settingsModel->GetDocumentsFolder();
    CString chosenFolder = folder;
    if (!files.BrowseForFile(AfxGetMainWnd(), path, chosenFolder, WorklistFilter(), WorklistFileExtension, filterIndex,
                             FALSE, OFN_OVERWRITEPROMPT, KeldraAppTexts.GetString(SaveWorklistAsTitleId), ""))
        return FALSE;
    folder = chosenFolder;
    return TRUE;
}

CString CKeldraApp::GetShortProgramPath() const
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    char shortPath[MAX_PATH] = "";
    const DWORD length = ::GetShortPathNameA(path, shortPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return path;
    return shortPath;
}

CString CKeldraApp::GetProgramFolder() const
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path);
    if (folder.IsEmpty())
        return folder;
    return folder.Left(folder.ReverseFind('\\'));
}
