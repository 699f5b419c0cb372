/*
 * Ties eight display strings to the edit fields of one property page, and starts them all as a
 * word rather than as blanks.
 */
#include "CMMFileInfoVideoPropertyPage.h"

#include "CDataExchange.h"
#include "FileInfoResources.h"

CMMFileInfoVideoPropertyPage::CMMFileInfoVideoPropertyPage()
    : CPropertyPage(IDD_MMFILEINFO_VIDEO), m_compression("None"), m_frameWidth("None"), m_frameHeight("None"),
      m_playLength("None"), m_frameCount("None"), m_frameRate("None"), m_dataRate("None"), m_sampleSize("None")
{
}

// The first exchange, as the page's window is made, copies the strings to the controls, so they
// must be filled before then.
void CMMFileInfoVideoPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MMFILEINFO_VIDEO_COMPRESSION, m_compression);
    DDX_Text(pDX, IDC_MMFILEINFO_FRAME_WIDTH, m_frameWidth);
    DDX_Text(pDX, IDC_MMFILEINFO_FRAME_HEIGHT, m_frameHeight);
    DDX_Text(pDX, IDC_MMFILEINFO_PLAY_LENGTH, m_playLength);
    DDX_Text(pDX, IDC_MMFILEINFO_FRAME_COUNT, m_frameCount);
    DDX_Text(pDX, IDC_MMFILEINFO_FRAME_RATE, m_frameRate);
    DDX_Text(pDX, IDC_MMFILEINFO_VIDEO_DATA_RATE, m_dataRate);
    DDX_Text(pDX, IDC_MMFILEINFO_VIDEO_SAMPLE_SIZE, m_sampleSize);
}
