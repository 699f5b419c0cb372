// Error texts and the open-file filters of media files.
#pragma once

#include "CString.h"
#include "CStringList.h"
#include "CVxStringDepository.h"
#include "KfwTypes.h"

// The text of an HRESULT: the published DirectShow text for a DirectShow
// code, else the system's message text (white space trimmed at both ends),
// else "Unknown error occurred.". Never throws for an unknown code.
CString GetHResultText(HRESULT hr);

// The system's message for a code, untrimmed; empty when it has none (and
// always on the host, which has no system message tables).
CString GetSystemMessageText(HRESULT hr);

// The table of DirectShow error and success texts, by HRESULT.
const CVxStringDepository& GetDirectShowTextTable();

// Media file filter id 0 to 20 ("description|patterns"); any other id throws
// CVxInvalidArgumentException.
CString GetMediaFileFilter(int id);
// Appends the 21 filter texts, id 0 first, to the end of the list.
void GetMediaFileFilters(CStringList& list);
// The media file filters as one open-file dialog filter: each followed by "|", and one more "|"
// at the end.
CString GetMediaOpenFileFilter();
