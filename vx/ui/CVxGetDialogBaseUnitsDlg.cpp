#include "CVxGetDialogBaseUnitsDlg.h"

#include "VxUiResources.h"

CVxGetDialogBaseUnitsDlg::CVxGetDialogBaseUnitsDlg(CWnd* pParent) : CDialog(IDD_VX_GET_DIALOG_BASE_UNITS, pParent)
{
}

BOOL CVxGetDialogBaseUnitsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect units(0, 0, 50, 50);
    MapDialogRect(&units);
    m_pixelsX = units.Width();
    m_unitsX = 50;
    m_pixelsY = units.Height();
    m_unitsY = 50;
    return FALSE;
}
