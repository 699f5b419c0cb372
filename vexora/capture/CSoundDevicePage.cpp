/*
 * Runs a property page whose combo box mirrors m_formats: strings are added in the vector's order
 * and m_choice indexes both, so the combo must not sort them. OnConnect takes the pin's
 * IAMStreamConfig, OnActivate reads the formats and fills the combo, and a selection change
 * updates m_choice. OnApplyChanges then sets the chosen format on the pin, and OnDisconnect drops
 * both the interface and the list.
 */
#include "CSoundDevicePage.h"

#include <new>

#include "CapturePageResource.h"

namespace {

// The result points into the format block of mt and is valid only as long as that block. A 16-byte
// PCMWAVEFORMAT is accepted, which ends before cbSize, so that field must not be read without
// checking cbFormat.
const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& mt)
{
    if (!IsEqualGUID(mt.majortype, MEDIATYPE_Audio) || !IsEqualGUID(mt.formattype, FORMAT_WaveFormatEx) ||
        mt.cbFormat < sizeof(PCMWAVEFORMAT) || mt.pbFormat == NULL)
    {
        return NULL;
    }
    return reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
}

// Byte rate, block alignment and extra format bytes are not compared, so two compressed formats
// that differ only in bit rate count as the same.
bool SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b)
{
    return a.wFormatTag == b.wFormatTag && a.nSamplesPerSec == b.nSamplesPerSec && a.nChannels == b.nChannels &&
           a.wBitsPerSample == b.wBitsPerSample;
}

// "22050 Hz, 16-bit, Mono".
void DescribeFormat(const WAVEFORMATEX& format, WCHAR (&text)[128])
{
    WCHAR pattern[64] = {};
    WCHAR channels[32] = {};
    LoadStringW(g_hInst, IDS_SOUND_FORMAT, pattern, ARRAYSIZE(pattern));
    if (format.nChannels <= 2)
    {
        LoadStringW(g_hInst, format.nChannels == 1 ? IDS_CHANNELS_MONO : IDS_CHANNELS_STEREO, channels,
                    ARRAYSIZE(channels));
    }
    else
    {
        wsprintfW(channels, L"%u", static_cast<unsigned>(format.nChannels));
    }
    // Arguments are matched by position alone: the string resource must hold two unsigned
    // conversions followed by one for a wide string.
    wsprintfW(text, pattern, static_cast<unsigned>(format.nSamplesPerSec), static_cast<unsigned>(format.wBitsPerSample),
              channels);
}

} // namespace

CUnknown* CALLBACK CSoundDevicePage::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CSoundDevicePage* pPage = new (std::nothrow) CSoundDevicePage(pUnk);
    if (pPage == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pPage;
}

CSoundDevicePage::CSoundDevicePage(LPUNKNOWN pUnk)
    : CBasePropertyPage(NAME("Vexora sound device page"), pUnk, IDD_SOUND_DEVICE_PAGE, IDS_SOUND_DEVICE_PAGE_TITLE),
      m_pConfig(NULL), m_choice(-1), m_active(false)
{
}

CSoundDevicePage::~CSoundDevicePage()
{
    ReleaseConfig();
}

void CSoundDevicePage::ReleaseConfig()
{
    if (m_pConfig != NULL)
    {
        m_pConfig->Release();
        m_pConfig = NULL;
    }
}

HRESULT CSoundDevicePage::OnConnect(IUnknown* pUnknown)
{
    CheckPointer(pUnknown, E_POINTER);
    // Connecting again without a disconnect would otherwise leak the earlier interface.
    ReleaseConfig();
    return pUnknown->QueryInterface(IID_IAMStreamConfig, reinterpret_cast<void**>(&m_pConfig));
}

HRESULT CSoundDevicePage::OnDisconnect()
{
    ReleaseConfig();
    m_formats.clear();
    return S_OK;
}

HRESULT CSoundDevicePage::ReadFormats()
{
    m_formats.clear();
    m_choice = -1;
    int count = 0;
    int size = 0;
    HRESULT hr = m_pConfig->GetNumberOfCapabilities(&count, &size);
    if (FAILED(hr))
    {
        return hr;
    }
    // Also keeps a zero or negative size from reaching the vector below.
    if (size < static_cast<int>(sizeof(AUDIO_STREAM_CONFIG_CAPS)))
    {
        return E_UNEXPECTED;
    }
    std::vector<BYTE> caps(static_cast<size_t>(size));
    for (int i = 0; i < count; ++i)
    {
        AM_MEDIA_TYPE* pmt = NULL;
        if (m_pConfig->GetStreamCaps(i, &pmt, caps.data()) != S_OK || pmt == NULL)
        {
            continue;
        }
        if (WaveFormatOf(*pmt) != NULL)
        {
            // CMediaType copies the format block, so the pin's own type can be freed right after.
            m_formats.emplace_back(*pmt);
        }
        DeleteMediaType(pmt);
    }
    AM_MEDIA_TYPE* pCurrent = NULL;
    hr = m_pConfig->GetFormat(&pCurrent);
    if (FAILED(hr))
    {
        return hr;
    }
    const WAVEFORMATEX* current = WaveFormatOf(*pCurrent);
    for (size_t i = 0; current != NULL && i < m_formats.size(); ++i)
    {
        // The dereference holds because only types that passed WaveFormatOf were stored.
        if (SameFormat(*WaveFormatOf(m_formats[i]), *current))
        {
            m_choice = static_cast<int>(i);
            break;
        }
    }
    // A format set otherwise than from the offered list is shown too.
    if (current != NULL && m_choice < 0)
    {
        // The added entry comes last: after 8 offered formats it has index 8, and so does
        // m_choice.
        m_formats.emplace_back(*pCurrent);
        m_choice = static_cast<int>(m_formats.size()) - 1;
    }
    DeleteMediaType(pCurrent);
    return S_OK;
}

HRESULT CSoundDevicePage::OnActivate()
{
    if (m_pConfig == NULL)
    {
        return E_UNEXPECTED;
    }
    // A choice not applied yet survives a new activation.
    if (!m_bDirty)
    {
        const HRESULT hr = ReadFormats();
        if (FAILED(hr))
        {
            return hr;
        }
    }
    const HWND combo = GetDlgItem(m_Dlg, IDC_SOUND_FORMAT);
    // The page can be activated repeatedly, and without the reset the strings would pile up and no
    // longer match m_formats.
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const CMediaType& mt : m_formats)
    {
        WCHAR text[128];
        DescribeFormat(*WaveFormatOf(mt), text);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // A choice of -1 leaves the combo without a selection.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(m_choice), 0);
    // Set last, because OnReceiveMessage ignores selection changes until then, so filling the
    // combo cannot count as a user's choice.
    m_active = true;
    return S_OK;
}

HRESULT CSoundDevicePage::OnDeactivate()
{
    m_active = false;
    return S_OK;
}

HRESULT CSoundDevicePage::OnApplyChanges()
{
    if (m_pConfig == NULL)
    {
        return E_UNEXPECTED;
    }
    // With nothing chosen, applying succeeds and leaves the pin's format alone.
    if (m_choice < 0 || m_choice >= static_cast<int>(m_formats.size()))
    {
        return S_OK;
    }
    return m_pConfig->SetFormat(&m_formats[static_cast<size_t>(m_choice)]);
}

INT_PTR CSoundDevicePage::OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_COMMAND && m_active && LOWORD(wParam) == IDC_SOUND_FORMAT && HIWORD(wParam) == CBN_SELCHANGE)
    {
        const LRESULT choice = SendDlgItemMessageW(hwnd, IDC_SOUND_FORMAT, CB_GETCURSEL, 0, 0);
        if (choice != CB_ERR)
        {
            m_choice = static_cast<int>(choice);
            SetPageDirty();
        }
        return TRUE;
    }
    return CBasePropertyPage::OnReceiveMessage(hwnd, uMsg, wParam, lParam);
}
