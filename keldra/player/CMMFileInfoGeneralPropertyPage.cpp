/*
 * Holds the texts about the file itself and ties each to its control on the page.
 */
#include "CMMFileInfoGeneralPropertyPage.h"

#include "CDataExchange.h"
#include "FileInfoResources.h"

CMMFileInfoGeneralPropertyPage::CMMFileInfoGeneralPropertyPage()
    : CPropertyPage(IDD_MMFILEINFO_GENERAL), m_fileName("None"), m_location("None"), m_size("None"), m_created("None"),
      m_modified("None"), m_accessed("None")
{
}

// Each call pairs one control with one member, so a new value needs a member, its "None" start and
// a line here.
void CMMFileInfoGeneralPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MMFILEINFO_FILE_NAME, m_fileName);
    DDX_Text(pDX, IDC_MMFILEINFO_LOCATION, m_location);
    DDX_Text(pDX, IDC_MMFILEINFO_SIZE, m_size);
    DDX_Text(pDX, IDC_MMFILEINFO_CREATED, m_created);
    DDX_Text(pDX, IDC_MMFILEINFO_MODIFIED, m_modified);
    DDX_Text(pDX, IDC_MMFILEINFO_ACCESSED, m_accessed);
}
