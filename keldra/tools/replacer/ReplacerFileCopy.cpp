/*
 * Writes the copy under a temporary name in the target's own folder, so that the final move stays
 * on one volume, as MoveFileExA needs without MOVEFILE_COPY_ALLOWED.
 */
#include "ReplacerFileCopy.h"

#include "CVxFileNameString.h"

BOOL ReplaceFileWithCopy(const CString& source, const CString& target)
{
    CString folder = CVxFileNameString(target).GetDirectory();
    if (folder.IsEmpty())
        folder = ".";
    char beside[MAX_PATH] = {};
    // The 0 makes GetTempFileNameA create the file, so CopyFileA must be let overwrite it.
    if (!::GetTempFileNameA(folder, "KMM", 0, beside))
        return FALSE;
    if (!::CopyFileA(source, beside, FALSE) ||
        !::MoveFileExA(beside, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        ::DeleteFileA(beside);
        return FALSE;
    }
    return TRUE;
}
