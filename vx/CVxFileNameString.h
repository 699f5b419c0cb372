// A path text with its parts; only the backslash separates folders here.
#pragma once

#include "CString.h"

class CVxFileNameString : public CString
{
public:
    CVxFileNameString() = default;
    CVxFileNameString(LPCTSTR text) : CString(text) {}
    CVxFileNameString(const CString& text) : CString(text) {}
    virtual ~CVxFileNameString() = default;

    // The text after the last backslash; the whole text without one.
    virtual CString GetFileName() const;
    // The folder holding the file: the text between the last two
    // backslashes, or before a single one; leading backslashes are skipped.
    virtual CString GetFolderName() const;
    // The text after the last dot anywhere; empty without a dot.
    virtual CString GetExtension() const;
    // The file name without the dot and extension.
    virtual CString GetFileTitle() const;
    // The text before the last backslash; empty without one.
    virtual CString GetDirectory() const;
};
