// The player's volume and balance sliders, their tips, the play rate combo and the seek
// slider's selection markers.
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "CVxHRFailedException.h"
#include "VxHResult.h"
#include "PlayerResources.h"
#include "PlayerTexts.h"
#include "PlayerVolumeSlider.h"
#include "VxErrorTexts.h"
#include "KeldraValues.h"

#include <windowsx.h>

namespace {

const int kBalanceRange = 100;

// The id must equal the entry's place in kRates: UpdateRateCombo stores it with the combo item and
// OnRateChange uses it as an index into the table.
struct Rate
{
    int id;
    const char* text;
    double rate;
};
const Rate kRates[] = {
    {0, "1/4x", 0.25}, {1, "1/3x", 0.333}, {2, "1/2x", 0.5}, {3, "Normal", 1.0},
    {4, "2x", 2.0},    {5, "3x", 3.0},     {6, "4x", 4.0},
};
const int kNormalRate = 3;

} // namespace

void CMMPlayerDlg::UpdateVolumeSlider()
{
    RefreshPlayerVolumeSlider(m_volumeSlider, m_control.Get(), [this] { return m_state->CanSetVolume(); });
}

void CMMPlayerDlg::UpdateBalanceSlider()
{
    m_balanceSlider.SetRange(-kBalanceRange, kBalanceRange, TRUE);
    // With a range of -100 to 100, a tick every 100 marks the two ends and the centre.
    m_balanceSlider.SetTicFreq(kBalanceRange);
    try
    {
        long balance = 0;
        VxCheck(m_control->get_Balance(&balance));
        // The control's balance is in finer units than the slider, and the integer division drops
        // the part below one step.
        m_balanceSlider.SetPos(static_cast<int>(balance / KeldraVolumePerSliderStep));
        const BOOL enabled = m_state->CanSetBalance();
        m_balanceSlider.EnableWindow(enabled);
        m_balanceSlider.EnableScrollTip(enabled);
    }
    catch (const CVxHRFailedException&)
    {
        // If the balance or the state cannot be read, the thumb rests at the centre and the slider
        // is disabled instead of the failure being passed on.
        m_balanceSlider.SetPos(0);
        m_balanceSlider.EnableWindow(FALSE);
    }
}

void CMMPlayerDlg::OnSoundScroll(HWND slider)
{
    // Any slider other than the volume one is taken as balance; OnHScroll lets only those two
    // through.
    const long value = (slider == m_volumeSlider.m_hWnd ? m_volumeSlider.GetPos() : m_balanceSlider.GetPos()) *
                       KeldraVolumePerSliderStep;
    const HRESULT hr = slider == m_volumeSlider.m_hWnd ? m_control->put_Volume(value) : m_control->put_Balance(value);
    if (FAILED(hr))
        ReportFailure(hr, GetHResultText(hr));
}

CString CMMPlayerDlg::VolumeTipText()
{
    long volume = 0;
    VxCheck(m_control->get_Volume(&volume));
    // MulDiv gives the attenuation as a rounded percentage of the quietest volume, and the tip
    // shows what is left. A volume of 0 gives 100 percent, half of the quietest volume gives 50,
    // and the quietest gives 0.
    const int quieter = ::MulDiv(volume < 0 ? -volume : volume, 100, -KeldraQuietestVolume);
    CString text;
    text.Format(Text(PlayerTextPercent), 100 - quieter);
    return text;
}

CString CMMPlayerDlg::BalanceTipText()
{
    long balance = 0;
    VxCheck(m_control->get_Balance(&balance));
    // The division truncates toward zero, so a balance of less than one step to either side is
    // shown as centred.
    const int side = static_cast<int>(balance / KeldraVolumePerSliderStep);
    CString text;
    if (side == 0)
        text.Format(Text(PlayerTextPlain), static_cast<const char*>(Text(PlayerTextCenter)));
    else
        text.Format(Text(PlayerTextPercentSide), side < 0 ? -side : side,
                    static_cast<const char*>(Text(side < 0 ? PlayerTextLeft : PlayerTextRight)));
    return text;
}

void CMMPlayerDlg::UpdateRateCombo()
{
    HWND combo = ::GetDlgItem(m_hWnd, IDC_MMPLAYER_RATE);
    ComboBox_ResetContent(combo);
    try
    {
        for (const Rate& rate : kRates)
        {
            // Skipped rates make the item number differ from the table index. If 1/4x and 1/3x are
            // left out, 1/2x is item 0 but keeps id 2, which is why the id goes into the item
            // data.
            if (!m_state->IsRateSupported(rate.rate))
                continue;
            const int item = ComboBox_AddString(combo, rate.text);
            ComboBox_SetItemData(combo, item, rate.id);
        }
        // The combo goes back to Normal whenever it is refilled, without asking the control for
        // its rate. It is enabled only if there is more than one rate to choose from.
        ComboBox_SelectString(combo, -1, kRates[kNormalRate].text);
        ::EnableWindow(combo, ComboBox_GetCount(combo) > 1);
    }
    catch (const CVxHRFailedException&)
    {
        ::EnableWindow(combo, FALSE);
    }
}

void CMMPlayerDlg::OnRateChange()
{
    HWND combo = ::GetDlgItem(m_hWnd, IDC_MMPLAYER_RATE);
    const int item = ComboBox_GetCurSel(combo);
    if (item < 0)
        return;
    const LRESULT id = ComboBox_GetItemData(combo, item);
    // Item data that cannot be read comes back as -1, so this check also keeps that case from
    // indexing kRates.
    if (id < 0 || id >= static_cast<LRESULT>(sizeof(kRates) / sizeof(kRates[0])))
        return;
    double current = 0.0;
    HRESULT hr = m_control->get_Rate(&current);
    // The rate is set only if it differs from the current one. If the current rate cannot be read,
    // nothing is set and that failure is the one reported.
    if (SUCCEEDED(hr) && current != kRates[id].rate)
        hr = m_control->put_Rate(kRates[id].rate);
    if (FAILED(hr))
        ReportFailure(hr, GetHResultText(hr));
}

void CMMPlayerDlg::OnSeekSelectionMoved(BOOL start)
{
    int first = 0;
    int last = 0;
    m_seekSlider.GetSelection(&first, &last);
    const int maximum = m_seekSlider.GetRangeMax();
    double duration = 0.0;
    VxCheck(m_control->get_Duration(&duration));
    // An empty slider range would divide by zero below. The duration is read before this check, so
    // its failure throws even then.
    if (maximum == 0)
        return;
    // Slider units are scaled to seconds: a marker at 250 of 1000 in an 80 second medium gives 20
    // seconds.
    const double seconds = (start ? first : last) * duration / maximum;
    VxCheck(start ? m_control->put_SelectionStart(seconds) : m_control->put_SelectionEnd(seconds));
}

// FALSE means the notification is not one of these, and OnWndMsg then hands it to CDialog. A
// failure is reported here and still counts as handled, so the exception does not leave the
// message handler.
BOOL CMMPlayerDlg::OnSliderNotify(NMHDR* header)
{
    try
    {
        if (header->hwndFrom == m_volumeSlider.m_hWnd && header->code == CVxVolumeSlider::kTipTextCode)
            m_volumeSlider.SetTipText(VolumeTipText());
        else if (header->hwndFrom == m_balanceSlider.m_hWnd && header->code == CVxSliderEx::kTipTextCode)
            m_balanceSlider.SetTipText(BalanceTipText());
        else if (header->hwndFrom == m_seekSlider.m_hWnd &&
                 (header->code == CVxSliderEx::kSelStartCode || header->code == CVxSliderEx::kSelEndCode))
            OnSeekSelectionMoved(header->code == CVxSliderEx::kSelStartCode);
        else
            return FALSE;
    }
    catch (const CVxHRFailedException& error)
    {
        ReportFailure(error.GetHResult(), error.GetText());
    }
    return TRUE;
}
