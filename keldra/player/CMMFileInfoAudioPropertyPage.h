// The Audio page of the File Information sheet: the figures of the file's sound stream.
#pragma once

#include "CPropertyPage.h"
#include "CString.h"

class CMMFileInfoAudioPropertyPage : public CPropertyPage
{
public:
    // Every value reads "None" until the sheet fills it.
    CMMFileInfoAudioPropertyPage();

    CString m_format;
    CString m_dataRate;
    CString m_sampleRate;
    CString m_sampleSize;
    CString m_channels;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
