/*
 * Holds the sound stream's texts and ties each to its control on the page.
 */
#include "CMMFileInfoAudioPropertyPage.h"

#include "CDataExchange.h"
#include "FileInfoResources.h"

CMMFileInfoAudioPropertyPage::CMMFileInfoAudioPropertyPage()
    : CPropertyPage(IDD_MMFILEINFO_AUDIO), m_format("None"), m_dataRate("None"), m_sampleRate("None"),
      m_sampleSize("None"), m_channels("None")
{
}

// The exchange object sets the direction of the copy; members filled after the controls were
// loaded show only at the next exchange.
void CMMFileInfoAudioPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MMFILEINFO_AUDIO_FORMAT, m_format);
    DDX_Text(pDX, IDC_MMFILEINFO_AUDIO_DATA_RATE, m_dataRate);
    DDX_Text(pDX, IDC_MMFILEINFO_SAMPLE_RATE, m_sampleRate);
    DDX_Text(pDX, IDC_MMFILEINFO_AUDIO_SAMPLE_SIZE, m_sampleSize);
    DDX_Text(pDX, IDC_MMFILEINFO_CHANNELS, m_channels);
}
