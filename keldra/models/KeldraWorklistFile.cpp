#include "KeldraWorklistFile.h"

#include "CArchive.h"
#include "CArchiveException.h"
#include "CVxException.h"

const char WorklistFileSignature[] = "KOVA SCENECRAFT WORKLIST";
const char WorklistFileExtension[] = "mcw";

void KeldraStoreWorklistHeader(CArchive& ar, BOOL addCapturedFiles, int count)
{
    ar << CString(WorklistFileSignature);
    ar << static_cast<int>(addCapturedFiles);
    ar << count;
}

KeldraWorklistHeader KeldraLoadWorklistHeader(CArchive& ar)
{
    CString signature;
    ar >> signature;
    // Exact: the length too, so that a text continuing after a zero byte is refused.
    if (signature.GetLength() != static_cast<int>(sizeof(WorklistFileSignature) - 1) ||
        signature.Compare(WorklistFileSignature) != 0)
    {
        throw CVxException("");
    }
    KeldraWorklistHeader header = {};
    int flag = 0;
    ar >> flag;
    ar >> header.count;
    // No writer stores a count below zero: such a file is not one of ours.
    if (header.count < 0)
    {
        throw CVxException("");
    }
    header.addCapturedFiles = flag;
    return header;
}

void KeldraCheckWorklistEnd(CArchive& ar)
{
    BYTE next = 0;
    if (ar.Read(&next, 1) != 0)
    {
        AfxThrowArchiveException(CArchiveException::badSchema);
    }
}

void KeldraStoreWorklistEntry(CArchive& ar, const CString& folder, const CString& name)
{
    ar << folder;
    ar << name;
}

void KeldraLoadWorklistEntry(CArchive& ar, CString& folder, CString& name)
{
    ar >> folder;
    ar >> name;
}
