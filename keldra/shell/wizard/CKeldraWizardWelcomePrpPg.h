// The wizard's first page: the welcome text under a bold title, and About. An exterior page: it
// shows the sheet's watermark instead of the header.
#pragma once

#include "CFont.h"
#include "CPropertyPage.h"

class CKeldraWizardPrpSht;

class CKeldraWizardWelcomePrpPg : public CPropertyPage
{
public:
    explicit CKeldraWizardWelcomePrpPg(CKeldraWizardPrpSht& sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Puts the About button and the last line 5 pixels above the bottom of the page, each where
    // it was horizontally.
    void PlaceBottomControls();

protected:
    void OnAbout();
    DECLARE_MESSAGE_MAP()

private:
    CKeldraWizardPrpSht& m_sheet;
    CFont m_titleFont;
};
