/*
 * Carries the encoder's settings between the filter and a dialog through local copies: connecting
 * reads them from the filter, activation fills the controls, user input alters the copies, and
 * applying writes them back. Fill sets lists, ranges and bit-rate limits from the connected input
 * and must run before Show, which puts the current values into those controls. ReadInputFormat
 * supplies both the input format and the stopped state that decides which settings may be written.
 * m_bInitialized stays FALSE until the controls are first filled, so that setting them up does not
 * count as an edit.
 */
#include "CSpeechEncoderProperties.h"

#include <commctrl.h>
#include <new>
#include <stdio.h>

#include "resource.h"

namespace {

struct RateButton
{
    int id;
    LONG rate;
};

// Ties each radio button to its rate. The table also decides which input rates ReadInputFormat
// accepts, so a new entry affects the bit-rate limits as well as the buttons.
const RateButton kRateButtons[] = {
    {IDC_FREQ_8K, 8000},
    {IDC_FREQ_11K, 11025},
    {IDC_FREQ_22K, 22050},
    {IDC_FREQ_44K, 44100},
};

// The slider works in powers of two: its position is the exponent, so 7 to 10 gives 128, 256, 512
// and 1024 samples.
const int kBlockSliderMin = 7;  // 128 samples
const int kBlockSliderMax = 10; // 1024 samples

bool IsOfferedRate(LONG rate)
{
    for (const RateButton& b : kRateButtons)
    {
        if (b.rate == rate)
        {
            return true;
        }
    }
    return false;
}

// Counts the shifts needed to bring the value down to 1: 128 gives 7, and 200 also gives 7, so a
// size between two powers shows at the lower one. Values 0 and 1 both give 0.
int FloorLog2(LONG value)
{
    int p = 0;
    for (unsigned long v = static_cast<unsigned long>(value); v > 1; v >>= 1)
    {
        p++;
    }
    return p;
}

} // namespace

CUnknown* CALLBACK CSpeechEncoderProperties::CreateInstance(LPUNKNOWN lpunk, HRESULT* phr)
{
    CSpeechEncoderProperties* pPage = new (std::nothrow) CSpeechEncoderProperties(lpunk);
    // *phr is written only on failure; otherwise the caller's value stands.
    if (pPage == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pPage;
}

// The starting limits agree with the starting input: 8 bits at 8000 Hz is 64000 bit/s, half of
// which is 32000 and a thirty-second 2000.
CSpeechEncoderProperties::CSpeechEncoderProperties(LPUNKNOWN lpunk)
    : CBasePropertyPage(NAME("Encoder Property Page"), lpunk, IDD_ENCODER_PAGE, IDS_ENCODER_TITLE), m_blockSize(0),
      m_maxSilentPower(0), m_quantizer(0), m_bitPerSec(0), m_samplingFreq(0), m_inputBits(8), m_inputRate(8000),
      m_maxBitRate(32000), m_minBitRate(2000), m_bInitialized(FALSE)
{
    // Registers the trackbar class, which must exist before a dialog template holding the sliders
    // can be created.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
}

void CSpeechEncoderProperties::ReleaseFilter()
{
    m_pEncoder.Reset();
    m_pInputFormat.Reset();
}

HRESULT CSpeechEncoderProperties::OnConnect(IUnknown* pUnknown)
{
    // Drops interfaces left from an earlier connection. Both new ones are needed, so if either
    // query fails the other is released too and the page stays unconnected.
    ReleaseFilter();
    if (FAILED(pUnknown->QueryInterface(IID_IQelEncoderDisp, reinterpret_cast<void**>(m_pEncoder.Receive()))) ||
        FAILED(pUnknown->QueryInterface(IID_IAudioInputFormat, reinterpret_cast<void**>(m_pInputFormat.Receive()))))
    {
        ReleaseFilter();
        return E_NOINTERFACE;
    }
    m_pEncoder->get_BlockSize(&m_blockSize);
    m_pEncoder->get_MaxSilentPower(&m_maxSilentPower);
    m_pEncoder->get_Quantizer(&m_quantizer);
    m_pEncoder->get_BitPerSec(&m_bitPerSec);
    m_pEncoder->get_SamplingFreq(&m_samplingFreq);
    ReadInputFormat();
    m_bInitialized = FALSE;
    return S_OK;
}

HRESULT CSpeechEncoderProperties::OnDisconnect()
{
    if (!m_pEncoder || !m_pInputFormat)
    {
        return E_UNEXPECTED;
    }
    ReleaseFilter();
    return S_OK;
}

HRESULT CSpeechEncoderProperties::OnActivate()
{
    if (!m_pEncoder)
    {
        return S_FALSE;
    }
    Fill();
    Show();
    m_bInitialized = TRUE;
    return S_OK;
}

HRESULT CSpeechEncoderProperties::OnDeactivate()
{
    m_bInitialized = FALSE;
    return S_OK;
}

bool CSpeechEncoderProperties::ReadInputFormat()
{
    LONG stopped = 0;
    LONG bits = 0;
    LONG rate = 0;
    // On failure the last known bits and rate are kept and the answer is false, which
    // OnApplyChanges treats like a running filter.
    if (!m_pInputFormat || FAILED(m_pInputFormat->GetInputFormat(&stopped, &bits, &rate)))
    {
        return false;
    }
    m_inputBits = bits == 8 || bits == 16 ? bits : 8;
    m_inputRate = IsOfferedRate(rate) ? rate : 8000;
    return stopped != 0;
}

void CSpeechEncoderProperties::Fill()
{
    HWND combo = GetDlgItem(m_Dlg, IDC_QUALITY_COMBO);
    // Emptying the list also clears its selection, so a call to Fill needs a Show after it.
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TEXT("Quality 1 ")));
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TEXT("Quality 2 ")));
    SendDlgItemMessage(m_Dlg, IDC_BLOCK_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(kBlockSliderMin, kBlockSliderMax));
    SendDlgItemMessage(m_Dlg, IDC_BLOCK_SLIDER, TBM_SETPAGESIZE, 0, 1);

    ReadInputFormat();
    // The limits follow the connected input, not the rate picked on the page. 16 bits at 44100 Hz
    // is 705600 bit/s, so the bit rate is held between 22050 and 352800.
    const double pcmRate = double(m_inputBits) * m_inputRate;
    m_maxBitRate = static_cast<LONG>(pcmRate * 0.5);
    m_minBitRate = static_cast<LONG>(pcmRate * 0.03125);
    if (m_bitPerSec > m_maxBitRate)
    {
        m_bitPerSec = m_maxBitRate;
    }
    if (m_bitPerSec < m_minBitRate)
    {
        m_bitPerSec = m_minBitRate;
    }
    // The slider counts in units of 100 bit/s, so limits of 2000 and 32000 become positions 20 and
    // 320. Only the second range message redraws.
    SendDlgItemMessage(m_Dlg, IDC_BITRATE_SLIDER, TBM_SETRANGEMIN, FALSE, m_minBitRate / 100);
    SendDlgItemMessage(m_Dlg, IDC_BITRATE_SLIDER, TBM_SETRANGEMAX, TRUE, m_maxBitRate / 100);
    SendDlgItemMessage(m_Dlg, IDC_BITRATE_SLIDER, TBM_SETPAGESIZE, 0, 100);
}

void CSpeechEncoderProperties::Show()
{
    // A rate outside the table leaves the button marks as they were. For an offered rate each
    // button is set explicitly, which also clears the previous mark.
    if (IsOfferedRate(m_samplingFreq))
    {
        for (const RateButton& b : kRateButtons)
        {
            CheckDlgButton(m_Dlg, b.id, b.rate == m_samplingFreq ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    if (m_quantizer != 0)
    {
        m_quantizer = 1;
    }
    SendDlgItemMessage(m_Dlg, IDC_QUALITY_COMBO, CB_SETCURSEL, static_cast<WPARAM>(m_quantizer - 1), 0);
    SendDlgItemMessage(m_Dlg, IDC_BLOCK_SLIDER, TBM_SETPOS, TRUE, FloorLog2(m_blockSize));
    SetDlgItemInt(m_Dlg, IDC_BLOCK_TEXT, static_cast<UINT>(m_blockSize), FALSE);
    SendDlgItemMessage(m_Dlg, IDC_BITRATE_SLIDER, TBM_SETPOS, TRUE, m_bitPerSec / 100);

    char text[64];
    snprintf(text, sizeof(text), "%3.2f kbit/s", m_bitPerSec * 0.001);
    SetDlgItemTextA(m_Dlg, IDC_BITRATE_TEXT, text);
    // Uncompressed rate over coded rate: 8000 Hz at 8 bits coded at 16000 bit/s shows 4.00. A bit
    // rate of 0 shows 0 instead of dividing by it.
    const double ratio = m_bitPerSec != 0 ? double(m_inputRate) * m_inputBits / m_bitPerSec : 0.0;
    snprintf(text, sizeof(text), "%5.2f ", ratio);
    SetDlgItemTextA(m_Dlg, IDC_RATIO_TEXT, text);
}

INT_PTR CSpeechEncoderProperties::OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_HSCROLL:
        return OnScroll(reinterpret_cast<HWND>(lParam));
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam));
    default:
        return CBasePropertyPage::OnReceiveMessage(hwnd, uMsg, wParam, lParam);
    }
}

INT_PTR CSpeechEncoderProperties::OnScroll(HWND slider)
{
    const LONG position = static_cast<LONG>(SendMessage(slider, TBM_GETPOS, 0, 0));
    switch (GetDlgCtrlID(slider))
    {
    case IDC_BLOCK_SLIDER:
        // Inverse of FloorLog2 in Show: position 9 gives 512 samples.
        m_blockSize = 1L << position;
        break;
    case IDC_BITRATE_SLIDER:
        m_bitPerSec = position * 100;
        break;
    default:
        return FALSE;
    }
    // Refreshes the texts and the ratio along with the slider; the page turns dirty only once
    // OnActivate has finished.
    Show();
    if (m_bInitialized)
    {
        SetPageDirty();
    }
    return TRUE;
}

INT_PTR CSpeechEncoderProperties::OnCommand(WORD id, WORD code)
{
    // Controls can send notifications while being filled; those must not change the settings or
    // mark the page dirty.
    if (!m_bInitialized)
    {
        return FALSE;
    }
    if (id == IDC_QUALITY_COMBO && code == CBN_SELCHANGE)
    {
        m_quantizer = static_cast<LONG>(SendDlgItemMessage(m_Dlg, IDC_QUALITY_COMBO, CB_GETCURSEL, 0, 0)) + 1;
    }
    for (const RateButton& b : kRateButtons)
    {
        // Checks the button's state as well as its id, so a notification from a button that is not
        // checked does not change the rate.
        if (b.id == id && IsDlgButtonChecked(m_Dlg, id) == BST_CHECKED)
        {
            m_samplingFreq = b.rate;
            Fill();
            Show();
        }
    }
    SetPageDirty();
    return TRUE;
}

HRESULT CSpeechEncoderProperties::OnApplyChanges()
{
    if (!m_pEncoder)
    {
        return E_UNEXPECTED;
    }
    // The filter refuses the block settings and the sampling rate unless stopped, so they are sent
    // only then. Otherwise the page reads back the filter's values, dropping edits that could not
    // take effect.
    if (ReadInputFormat())
    {
        m_pEncoder->put_BlockSize(m_blockSize);
        m_pEncoder->put_Quantizer(m_quantizer);
        m_pEncoder->put_MaxSilentPower(m_maxSilentPower);
        m_pEncoder->put_SamplingFreq(m_samplingFreq);
    }
    else
    {
        // While the graph runs only the bit rate can change.
        m_pEncoder->get_BlockSize(&m_blockSize);
        m_pEncoder->get_Quantizer(&m_quantizer);
        m_pEncoder->get_MaxSilentPower(&m_maxSilentPower);
        m_pEncoder->get_SamplingFreq(&m_samplingFreq);
    }
    m_pEncoder->put_BitPerSec(m_bitPerSec);
    // The puts above can renegotiate the connection, so the input format and limits are read again
    // before the values are shown.
    Fill();
    Show();
    return S_OK;
}
