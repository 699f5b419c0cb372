// The "Freehand Selection Tool Options" dialog: what the capture filter's region tool shows while
// the user draws (pan window, crosshairs, coordinates, width and height) and whether the
// application hides itself meanwhile. Unlike the other option dialogs it writes only on OK, with
// the preview held off while the filter takes the four values; Cancel writes nothing.
#pragma once

#include "CDialog.h"
#include "CKeldraDlg.h"
#include "CKeldraSourceModel.h"

class CKeldraAreaSelectionToolOptionsDlg : public CDialog, public CKeldraDlg<CKeldraSourceModel>
{
public:
    explicit CKeldraAreaSelectionToolOptionsDlg(CWnd* pParent = nullptr);

    // Throws CVxException with an empty text without a bound model.
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateControls();
};
