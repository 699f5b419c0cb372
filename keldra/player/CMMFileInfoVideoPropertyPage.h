// The Video page of the File Information sheet: the figures of the file's video stream.
#pragma once

#include "CPropertyPage.h"
#include "CString.h"

class CMMFileInfoVideoPropertyPage : public CPropertyPage
{
public:
    // Every value reads "None" until the sheet fills it.
    CMMFileInfoVideoPropertyPage();

    CString m_compression;
    CString m_frameWidth;
    CString m_frameHeight;
    CString m_playLength;
    CString m_frameCount;
    CString m_frameRate;
    CString m_dataRate;
    CString m_sampleSize;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
