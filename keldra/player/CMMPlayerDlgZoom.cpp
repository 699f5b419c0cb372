// The player's zoom combo and zoom level, and the DV playback size.
#include "CCmdUI.h"
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "VxHResult.h"
#include "PlayerMessageBox.h"
#include "PlayerResources.h"
#include "PlayerZoomCombo.h"
#include "VexoraValues.h"

namespace {

// View > DV Playback Size: the commands' sizes, in command order from 639.
const long kDVSizes[] = {0, 1000, 1001, 1002, 1003};

} // namespace

void CMMPlayerDlg::UpdateZoomCombo()
{
    FillPlayerZoomCombo(::GetDlgItem(m_hWnd, IDC_MMPLAYER_ZOOM), m_zoomLevel, m_state->CanZoom());
}

void CMMPlayerDlg::SelectZoomItem()
{
    SelectPlayerZoomItem(::GetDlgItem(m_hWnd, IDC_MMPLAYER_ZOOM), m_zoomLevel);
}

void CMMPlayerDlg::OnZoomChange()
{
    const int level = SelectedPlayerZoomLevel(::GetDlgItem(m_hWnd, IDC_MMPLAYER_ZOOM));
    if (level < 0)
        return;
    m_zoomLevel = level;
    ShowingFailures(&CMMPlayerDlg::ApplyVideoLayout);
}

void CMMPlayerDlg::SetZoomLevel(int level)
{
    m_zoomLevel = level;
    if (!m_hWnd)
        return;
    SelectZoomItem();
    ApplyZoom(level);
}

BOOL CMMPlayerDlg::IsDVSource()
{
    return m_state->IsDVSource();
}

int CMMPlayerDlg::GetDVPlaybackSize()
{
    long size = 0;
    VxCheck(m_control->get_DVSize(&size));
    return static_cast<int>(size);
}

// A DV source is laid out again at its new size and keeps playing; the control's value that
// the change would lose is carried across it.
void CMMPlayerDlg::SetDVPlaybackSize(int code)
{
    VARIANT_BOOL dv = VARIANT_FALSE;
    VxCheck(m_control->get_IsDVSource(&dv));
    if (dv == VARIANT_FALSE)
    {
        VxCheck(m_control->put_DVSize(code));
        ApplyZoom(m_zoomLevel);
        return;
    }
    long state = 0;
    long kept = 0;
    VxCheck(m_control->get_State(&state));
    VxCheck(m_control->get_DVKeepValue(&kept));
    VxCheck(m_control->put_DVSize(code));
    ApplyVideoLayout();
    VxCheck(m_control->put_DVKeepValue(kept));
    if (state == VexoraPlayRunning)
        VxCheck(m_control->Run());
    else if (state == VexoraPlayPaused)
        VxCheck(m_control->Pause());
}

void CMMPlayerDlg::OnDVSize(UINT id)
{
    try
    {
        SetDVPlaybackSize(static_cast<int>(kDVSizes[id - ID_MMPLAYER_DV_DEFAULT]));
    }
    catch (const CVxException& error)
    {
        PlayerMessageBox(m_hWnd, error.GetText());
    }
}

void CMMPlayerDlg::OnUpdateDVSize(CCmdUI* pCmdUI)
{
    try
    {
        pCmdUI->Enable(IsDVSource());
        pCmdUI->SetCheck(GetDVPlaybackSize() == kDVSizes[pCmdUI->m_nID - ID_MMPLAYER_DV_DEFAULT]);
    }
    catch (const CVxException&)
    {
        pCmdUI->Enable(FALSE);
    }
}
