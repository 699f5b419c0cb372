/*
 * Shows the region tool's settings as check boxes and writes them back when OK is pressed. Four
 * settings belong to the screen capture model and are handled through one table of control ids and
 * member pointers; the fifth, minimizing, belongs to the application settings and is handled
 * separately. Both reading and writing fetch the models anew from the bound source model and need
 * it to have a screen capture model.
 */
#include "CKeldraAreaSelectionToolOptionsDlg.h"

#include "CKeldraHoldPreview.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CVxException.h"
#include "CWaitCursor.h"
#include "KeldraDialogHelp.h"
#include "KeldraDialogsResources.h"
#include "KeldraOptionErrors.h"

namespace {

// The filter's display options in the order OK writes them.
struct ToolOption
{
    int id;
    int (CKeldraSourceScreenCaptureModel::*get)() const;
    void (CKeldraSourceScreenCaptureModel::*set)(BOOL show);
};

// UpdateControls and OnOK both loop over this table, so a further option of the screen capture
// model needs a row here and a check box in the dialog resource.
const ToolOption kToolOptions[] = {
    {IDC_KELDRA_AREA_TOOL_PAN_WINDOW, &CKeldraSourceScreenCaptureModel::GetShowPanWindow,
     &CKeldraSourceScreenCaptureModel::SetShowPanWindow},
    {IDC_KELDRA_AREA_TOOL_CROSSHAIRS, &CKeldraSourceScreenCaptureModel::GetShowCrossLines,
     &CKeldraSourceScreenCaptureModel::SetShowCrossLines},
    {IDC_KELDRA_AREA_TOOL_COORDINATES, &CKeldraSourceScreenCaptureModel::GetShowXYPosInfo,
     &CKeldraSourceScreenCaptureModel::SetShowXYPosInfo},
    {IDC_KELDRA_AREA_TOOL_SIZE, &CKeldraSourceScreenCaptureModel::GetShowWHInfo,
     &CKeldraSourceScreenCaptureModel::SetShowWHInfo},
};

} // namespace

CKeldraAreaSelectionToolOptionsDlg::CKeldraAreaSelectionToolOptionsDlg(CWnd* pParent)
    : CDialog(IDD_KELDRA_AREA_TOOL_OPTIONS, pParent)
{
}

BOOL CKeldraAreaSelectionToolOptionsDlg::OnInitDialog()
{
    CWaitCursor wait;
    CDialog::OnInitDialog();
    if (!HasModel())
        throw CVxException("");
    UpdateControls();
    return TRUE;
}

void CKeldraAreaSelectionToolOptionsDlg::UpdateControls()
{
    RefPtr<CKeldraSourceScreenCaptureModel> screen = GetModel()->GetScreenCaptureModel();
    // A bound source model can still be without a screen capture model, and then there is nothing
    // to show.
    if (!screen)
        throw CVxException("");
    // With region capture off, the boxes still show the stored values but cannot be changed. OnOK
    // reads disabled boxes as well, so it writes back the values shown here.
    const BOOL region = screen->GetEnableRegion();
    RefPtr<CKeldraAppSettingsModel> settings;
    GetModel()->GetServices().GetSettingsModel(settings);
    CheckDlgButton(IDC_KELDRA_AREA_TOOL_MINIMIZE, settings->GetMinimizeDuringAreaSelection() ? 1 : 0);
    GetDlgItem(IDC_KELDRA_AREA_TOOL_MINIMIZE)->EnableWindow(region);
    for (const ToolOption& option : kToolOptions)
    {
        CheckDlgButton(option.id, ((*screen).*(option.get))() ? 1 : 0);
        GetDlgItem(option.id)->EnableWindow(region);
    }
}

void CKeldraAreaSelectionToolOptionsDlg::OnOK()
{
    try
    {
        RefPtr<CKeldraSourceScreenCaptureModel> screen = GetModel()->GetScreenCaptureModel();
        if (!screen)
            throw CVxException("");
        // Taken before the first setter runs. The reference lasts until the end of the try block
        // and is also released when a setter throws, before the error is shown.
        RefPtr<CKeldraHoldPreview> hold;
        GetModel()->GetPreviewModel()->HoldPreview(hold);
        for (const ToolOption& option : kToolOptions)
            ((*screen).*(option.set))(IsDlgButtonChecked(option.id) == BST_CHECKED);
        RefPtr<CKeldraAppSettingsModel> settings;
        GetModel()->GetServices().GetSettingsModel(settings);
        settings->SetMinimizeDuringAreaSelection(IsDlgButtonChecked(IDC_KELDRA_AREA_TOOL_MINIMIZE) == BST_CHECKED);
    }
    catch (const CVxException& error)
    {
        // Values written before the failure are not rolled back here, and the dialog still closes
        // with IDOK.
        ShowOptionError(error, false);
    }
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CKeldraAreaSelectionToolOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_KELDRA_HELP, OnHelp)
END_MESSAGE_MAP()

void CKeldraAreaSelectionToolOptionsDlg::OnHelp()
{
    ShowDialogHelp(IDD_KELDRA_AREA_TOOL_OPTIONS);
}
