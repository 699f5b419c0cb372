// The wizard's Capturing page: what the sheet writes while a recording runs (captured and
// dropped frames, elapsed time, the state). It is shown only between the start and the end of a
// recording; Finish, which then stops the recording, is its only button.
#pragma once

#include "CPropertyPage.h"
#include "CString.h"

class CKeldraWizardPrpSht;

class CKeldraWizardInfoPrpPg : public CPropertyPage
{
public:
    explicit CKeldraWizardInfoPrpPg(CKeldraWizardPrpSht& sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // The fields, when the page has a window.
    void ShowProgress(const CString& frames, const CString& dropped, const CString& elapsed);
    void ShowState(const CString& state);

private:
    void SetField(int id, const CString& text);

    CKeldraWizardPrpSht& m_sheet;
};
