// The helpers that ask the system.
#include "VxFileFunctions.h"

#include "CFile.h"
#include "CFileFind.h"

BOOL FileExists(const CString& path)
{
    CFileFind finder;
    return finder.FindFile(path);
}

BOOL DirectoryExists(CString& path)
{
    // An empty path must leave here, as the last character is read below.
    if (path.IsEmpty())
        return FALSE;
    if (EndsWithBackslash(path))
        path = path.Left(path.GetLength() - 1);
    if (!path.IsEmpty() && path[path.GetLength() - 1] == ':')
    {
        // GetDriveType wants the root with its backslash: "C:" is asked as "C:\". The path itself
        // gets the backslash back only on success, because "C:" alone means the current directory
        // of that drive.
        UINT type = ::GetDriveTypeA(path + '\\');
        if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR)
            return FALSE;
        path += '\\';
        return TRUE;
    }
    CFileStatus status;
    return CFile::GetStatus(path, status) && (status.m_attribute & CFileStatus::directory) != 0;
}

int FitRectKeepAspect(CRect& rect, const CRect& bounds, BOOL always)
{
    int w = rect.Width();
    int h = rect.Height();
    int boundsW = bounds.Width();
    int boundsH = bounds.Height();
    int result = 0;
    if (w > boundsW || h > boundsH || always)
    {
        int newW;
        int newH;
        if (w >= h)
        {
            // Tries the full width first and falls back to the full height. A 400 x 300 rectangle
            // in 200 x 100 bounds would need height 150, more than 100, so the width becomes 100 *
            // 400 / 300 = 133 and the result is 1.
            newH = ::MulDiv(boundsW, h, w);
            if (newH <= boundsH)
            {
                newW = boundsW;
                result = 2;
            }
            else
            {
                newW = ::MulDiv(boundsH, w, h);
                newH = boundsH;
                result = 1;
            }
        }
        else
        {
            newW = ::MulDiv(boundsH, w, h);
            if (newW <= boundsW)
            {
                newH = boundsH;
                result = 1;
            }
            else
            {
                newW = boundsW;
                newH = ::MulDiv(boundsW, h, w);
                result = 2;
            }
        }
        // Back at the origin, so the offset below lands it centred.
        rect.SetRect(0, 0, newW, newH);
    }
    rect.OffsetRect(bounds.left + (boundsW - rect.Width()) / 2, bounds.top + (boundsH - rect.Height()) / 2);
    return result;
}
