// The player's sound settings as callers reach them (volume, balance, mute) and the mute button.
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "PlayerResources.h"
#include "VxHResult.h"
#include "VxPictureFunctions.h"
#include "KeldraValues.h"

namespace {

const int kWidestBalance = 100;

const int kIconWidth = 16;
const int kIconHeight = 15;
const COLORREF kMaskColour = RGB(192, 192, 192);

} // namespace

void CMMPlayerDlg::SetVolume(int volume)
{
    // Volumes run from the negative quietest step up to 0, the loudest. A value outside is ignored
    // without an error, and the control keeps its volume.
    if (volume < KeldraQuietestVolumeStep || volume > 0)
        return;
    VxCheck(m_control->put_Volume(volume * KeldraVolumePerSliderStep));
    // The control is set even when the slider has no window yet; the slider is then left alone.
    if (m_volumeSlider.m_hWnd)
        UpdateVolumeSlider();
}

int CMMPlayerDlg::GetVolume()
{
    long volume = 0;
    VxCheck(m_control->get_Volume(&volume));
    // Truncates toward zero, so a control volume that lies between two steps is returned as the
    // louder one.
    return static_cast<int>(volume / KeldraVolumePerSliderStep);
}

void CMMPlayerDlg::SetBalance(int balance)
{
    // As with the volume, a value outside -100 to 100 is dropped silently; it is not clamped to
    // the nearest end.
    if (balance < -kWidestBalance || balance > kWidestBalance)
        return;
    VxCheck(m_control->put_Balance(balance * KeldraVolumePerSliderStep));
    if (m_balanceSlider.m_hWnd)
        UpdateBalanceSlider();
}

int CMMPlayerDlg::GetBalance()
{
    long balance = 0;
    VxCheck(m_control->get_Balance(&balance));
    return static_cast<int>(balance / KeldraVolumePerSliderStep);
}

void CMMPlayerDlg::SetMute(BOOL mute)
{
    // VARIANT_TRUE is -1 and not 1, so a BOOL has to be converted before it goes to the control.
    VxCheck(m_control->put_Mute(VxVariantBool(mute)));
    if (m_muteButton.m_hWnd)
        UpdateMuteButton();
}

BOOL CMMPlayerDlg::GetMute()
{
    VARIANT_BOOL muted = VARIANT_FALSE;
    VxCheck(m_control->get_Mute(&muted));
    return muted == VARIANT_TRUE;
}

void CMMPlayerDlg::CreateMuteButton()
{
    // A dialog template without the mute button is an error here, not an optional part.
    if (!m_muteButton.SubclassDlgItem(IDC_MMPLAYER_MUTE, this))
        throw CVxNotInitializedException("");
}

void CMMPlayerDlg::UpdateMuteButton()
{
    try
    {
        // GetMute comes first, so when it throws the button keeps its former icons and is only
        // disabled.
        const UINT face = GetMute() ? IDB_MMPLAYER_MUTED : IDB_MMPLAYER_SOUND;
        m_muteButton.SetIconHandles(
            kIconWidth, kIconHeight, CreateIconFromBitmap(face, kIconWidth, kIconHeight, kMaskColour),
            CreateIconFromBitmap(IDB_MMPLAYER_MUTE_PUSHED, kIconWidth, kIconHeight, kMaskColour));
        m_muteButton.EnableWindow(m_state->CanMute());
    }
    catch (const CVxHRFailedException&)
    {
        m_muteButton.EnableWindow(FALSE);
    }
}

void CMMPlayerDlg::OnMute()
{
    try
    {
        // SetMute refreshes the button itself, so the new face needs no further call.
        SetMute(!GetMute());
    }
    catch (const CVxHRFailedException& error)
    {
        ReportFailure(error.GetHResult(), error.GetText());
    }
}
