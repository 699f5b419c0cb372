// The wizard's Select Source page: five kinds of source as radio buttons, the window and area
// tools beside the two kinds that need them, and the Source Options dialog. A click changes only
// the sheet's source kind; the capture model follows when a recording starts or the user goes
// back to the main window.
#pragma once

#include "CPropertyPage.h"

class CKeldraWizardPrpSht;

class CKeldraWizardSourcePrpPg : public CPropertyPage
{
public:
    explicit CKeldraWizardSourcePrpPg(CKeldraWizardPrpSht& sheet);

    BOOL OnSetActive() override;

protected:
    void OnKindClicked(UINT id);
    void OnSelectWindow();
    void OnSelectArea();
    void OnSourceOptions();
    DECLARE_MESSAGE_MAP()

private:
    // The radio of the sheet's kind checked, the tools enabled for their own kind only.
    void ShowKind();

    CKeldraWizardPrpSht& m_sheet;
};
