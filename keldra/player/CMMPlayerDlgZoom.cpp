// The player's zoom combo and zoom level, and the DV playback size.
#include "CCmdUI.h"
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "VxHResult.h"
#include "PlayerMessageBox.h"
#include "PlayerResources.h"
#include "PlayerVideoLayout.h"

namespace {

// View > DV Playback Size: the commands' sizes, in command order from 639.
const long kDVSizes[] = {0, 1000, 1001, 1002, 1003};

// Play states the DV size change resumes.
const long kDVResumePaused = 2;
const long kDVResumeRunning = 3;

} // namespace

void CMMPlayerDlg::UpdateZoomCombo()
{
    HWND combo = ::GetDlgItem(m_hWnd, IDC_MMPLAYER_ZOOM);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    ::EnableWindow(combo, m_state->CanZoom());
    for (int level = 0; level < kPlayerZoomLevels; ++level)
    {
        const LRESULT item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPlayerZooms[level].text));
        ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), level);
    }
    const bool known = m_zoomLevel >= 0 && m_zoomLevel < kPlayerZoomLevels;
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(known ? m_zoomLevel : kPlayerNormalZoom), 0);
}

// The item whose data is the zoom level; nothing is selected for an unknown level.
void CMMPlayerDlg::SelectZoomItem()
{
    HWND combo = ::GetDlgItem(m_hWnd, IDC_MMPLAYER_ZOOM);
    const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item)
    {
        if (::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == m_zoomLevel)
        {
            ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            return;
        }
    }
}

void CMMPlayerDlg::OnZoomChange()
{
    HWND combo = ::GetDlgItem(m_hWnd, IDC_MMPLAYER_ZOOM);
    const LRESULT item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item < 0)
        return;
    m_zoomLevel = static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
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
    if (state == kDVResumeRunning)
        VxCheck(m_control->Run());
    else if (state == kDVResumePaused)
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
