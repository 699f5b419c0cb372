// The worklist file ("mcw"), whose bytes are also the worklist's registry value: the signature
// as an archive string, the add-captured-files flag and the item count as 32-bit values, then
// each item as its folder and its file name (archive strings). The record walk builds on the
// host, so the fuzz target and the benchmark read exactly what the worklist reads.
#pragma once

#include "CString.h"
#include "KfwTypes.h"

class CArchive;

extern const char WorklistFileSignature[];
// The extension of worklist files, without the dot.
extern const char WorklistFileExtension[];

struct KeldraWorklistHeader
{
    BOOL addCapturedFiles;
    int count; // items that follow, 0 or more
};

void KeldraStoreWorklistHeader(CArchive& ar, BOOL addCapturedFiles, int count);
// Throws CVxException with an empty text when the signature is not ours, letter case included,
// or the count is below zero; the archive's exception when the header is cut.
KeldraWorklistHeader KeldraLoadWorklistHeader(CArchive& ar);
// Nothing follows the last item: the archive's bad-format exception when a byte does.
void KeldraCheckWorklistEnd(CArchive& ar);

void KeldraStoreWorklistEntry(CArchive& ar, const CString& folder, const CString& name);
void KeldraLoadWorklistEntry(CArchive& ar, CString& folder, CString& name);
