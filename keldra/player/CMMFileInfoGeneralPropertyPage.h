// The General page of the File Information sheet: the file's name, folder, size and times.
#pragma once

#include "CPropertyPage.h"
#include "CString.h"

class CMMFileInfoGeneralPropertyPage : public CPropertyPage
{
public:
    // Every value reads "None" until the sheet fills it.
    CMMFileInfoGeneralPropertyPage();

    CString m_fileName;
    CString m_location;
    CString m_size;
    CString m_created;
    CString m_modified;
    CString m_accessed;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
