// The About dialog: the program's icon, name and version, and a link to the maker's web site.
#pragma once

#include "CDialog.h"
#include "CXTHyperLink.h"

class CKeldraAboutDlg : public CDialog
{
public:
    CKeldraAboutDlg();

    // The maker's web site: the address a click on the link (and the web-site command) opens and
    // the host the link shows.
    static const char kWebSiteUrl[];
    static const char kWebSiteHost[];

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CXTHyperLink m_link;
};
