/*
 * Lets the user edit the encoder's key frame spacing and quality factor on a property page.
 * OnConnect obtains the filter interface, OnActivate reads the values and fills the controls, and
 * messages from the controls change only the page's own copies. OnApplyChanges sends these copies
 * to the filter. A second pair, the start values, remembers what to restore if the page is
 * disconnected with changes pending.
 */
#include "CScrEncoderProperties.h"

#include "PalloxResource.h"

#include <commctrl.h>
#include <windowsx.h>

#include <new>

namespace {
constexpr LONG kMaxSpacing = 150;
constexpr int kMinQuality = 1;
constexpr int kMaxQuality = 9;
// A COLORREF keeps blue in its high byte, so this is blue 230 with no red or green.
constexpr COLORREF kHelpColour = 0xE60000;
} // namespace

// Writes phr only on failure, in which case the returned pointer is NULL.
CUnknown* CALLBACK CScrEncoderProperties::CreateInstance(LPUNKNOWN lpunk, HRESULT* phr)
{
    CScrEncoderProperties* pPage = new (std::nothrow) CScrEncoderProperties(lpunk);
    if (pPage == NULL)
        *phr = E_OUTOFMEMORY;
    return pPage;
}

CScrEncoderProperties::CScrEncoderProperties(LPUNKNOWN lpunk)
    : CBasePropertyPage(NAME("Kova Screen Capture Encoder Property Page"), lpunk, IDD_ENCODER_SETTINGS,
                        IDS_ENCODER_TITLE),
      m_pEncoder(NULL), m_spacing(0), m_quality(kMinQuality), m_startSpacing(0), m_startQuality(kMinQuality),
      m_active(false), m_writingSpacing(false), m_helpControl(0)
{
}

// The reference gained here is held until OnDisconnect releases it.
HRESULT CScrEncoderProperties::OnConnect(IUnknown* pUnknown)
{
    CheckPointer(pUnknown, E_POINTER);
    return pUnknown->QueryInterface(IID_ITorvexEncoder, reinterpret_cast<void**>(&m_pEncoder));
}

HRESULT CScrEncoderProperties::OnDisconnect()
{
    if (m_pEncoder == NULL)
        return E_UNEXPECTED;
    // Changes that were never applied are taken back.
    if (m_bDirty)
    {
        m_pEncoder->put_KeyFrameSpace(m_startSpacing);
        m_pEncoder->put_QFactor(m_startQuality);
    }
    m_pEncoder->Release();
    m_pEncoder = NULL;
    return S_OK;
}

void CScrEncoderProperties::ReadFromFilter()
{
    m_pEncoder->get_KeyFrameSpace(&m_spacing);
    m_pEncoder->get_QFactor(&m_quality);
}

HRESULT CScrEncoderProperties::OnActivate()
{
    if (m_pEncoder == NULL)
        return S_FALSE;
    ReadFromFilter();
    // With changes pending, the earlier start values must stay, since OnDisconnect restores from
    // them.
    if (!m_bDirty)
    {
        m_startSpacing = m_spacing;
        m_startQuality = m_quality;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    FillControls();
    // Set last: filling the edit field sends EN_CHANGE, which must not count as an edit by the
    // user.
    m_active = true;
    return S_OK;
}

HRESULT CScrEncoderProperties::OnDeactivate()
{
    m_active = false;
    return S_OK;
}

// The start values move along first, so a later disconnect keeps what was applied.
HRESULT CScrEncoderProperties::OnApplyChanges()
{
    m_startSpacing = m_spacing;
    m_startQuality = m_quality;
    m_pEncoder->put_KeyFrameSpace(m_spacing);
    m_pEncoder->put_QFactor(m_quality);
    return S_OK;
}

void CScrEncoderProperties::FillControls()
{
    SetSpacingText(m_spacing);
    const HWND spin = GetDlgItem(m_Dlg, IDC_ENCODER_SPIN);
    SendMessageW(spin, UDM_SETRANGE32, 0, kMaxSpacing);
    SendMessageW(spin, UDM_SETPOS32, 0, m_spacing);
    const HWND slider = GetDlgItem(m_Dlg, IDC_ENCODER_QFACTOR);
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(kMinQuality, kMaxQuality));
    SendMessageW(slider, TBM_SETPAGESIZE, 0, 1);
    SendMessageW(slider, TBM_SETPOS, TRUE, m_quality);
    SetDlgItemInt(m_Dlg, IDC_ENCODER_QFACTOR_VALUE, m_quality, FALSE);
}

// Windows sends EN_CHANGE while the text is being set, before the call returns; the flag stops
// that from re-entering OnSpacingChanged.
void CScrEncoderProperties::SetSpacingText(LONG spacing)
{
    m_writingSpacing = true;
    SetDlgItemInt(m_Dlg, IDC_ENCODER_SPACING, static_cast<UINT>(spacing), TRUE);
    m_writingSpacing = false;
}

void CScrEncoderProperties::OnSpacingChanged()
{
    BOOL isNumber = FALSE;
    const int value = static_cast<int>(GetDlgItemInt(m_Dlg, IDC_ENCODER_SPACING, &isNumber, TRUE));
    if (isNumber && value >= 1 && value <= kMaxSpacing)
    {
        m_spacing = value;
    }
    else
    {
        // Above the range: the largest; empty, not a number, 0 or below: 0.
        m_spacing = isNumber && value > kMaxSpacing ? kMaxSpacing : 0;
        // The field is rewritten only where its text differs from the value taken: 200 becomes
        // 150, -5 and an empty field become 0, while a typed 0 is left alone.
        if (!isNumber || value != 0)
            SetSpacingText(m_spacing);
    }
    SetPageDirty();
}

void CScrEncoderProperties::OnQualityScrolled()
{
    m_quality = static_cast<BYTE>(SendDlgItemMessageW(m_Dlg, IDC_ENCODER_QFACTOR, TBM_GETPOS, 0, 0));
    SetDlgItemInt(m_Dlg, IDC_ENCODER_QFACTOR_VALUE, m_quality, FALSE);
    SetPageDirty();
}

// A control's id is also the id of its help string. The last id is remembered because WM_SETCURSOR
// comes with each mouse move; id 0, for the dialog itself, clears the text.
void CScrEncoderProperties::ShowHelpFor(HWND control)
{
    const int id = control != NULL ? GetDlgCtrlID(control) : 0;
    if (id == m_helpControl)
        return;
    m_helpControl = id;
    WCHAR text[256] = {};
    if (id != 0)
        LoadStringW(g_hInst, static_cast<UINT>(id), text, ARRAYSIZE(text));
    SetDlgItemTextW(m_Dlg, IDC_ENCODER_HELP, text);
}

INT_PTR CScrEncoderProperties::OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_COMMAND:
        // Until OnActivate is done, commands come from filling the controls, so the copies are
        // taken from the filter again.
        if (!m_active)
        {
            if (m_pEncoder != NULL)
                ReadFromFilter();
            break;
        }
        if (LOWORD(wParam) == IDC_ENCODER_SPACING && HIWORD(wParam) == EN_CHANGE && !m_writingSpacing)
        {
            OnSpacingChanged();
            return TRUE;
        }
        break;
    case WM_HSCROLL:
        if (m_active && reinterpret_cast<HWND>(lParam) == GetDlgItem(m_Dlg, IDC_ENCODER_QFACTOR))
        {
            switch (LOWORD(wParam))
            {
            case TB_PAGEUP:
            case TB_PAGEDOWN:
            case TB_THUMBTRACK:
            case TB_ENDTRACK:
                OnQualityScrolled();
                break;
            default:
                break;
            }
            return TRUE;
        }
        break;
    case WM_SETCURSOR:
        ShowHelpFor(reinterpret_cast<HWND>(wParam) != m_Dlg ? reinterpret_cast<HWND>(wParam) : NULL);
        // Goes on to the base class, so that the cursor is still handled as usual.
        break;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(m_Dlg, IDC_ENCODER_HELP))
        {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, kHelpColour);
            SetBkMode(dc, TRANSPARENT);
            // The dialog paints the background with the returned brush; a system colour brush
            // belongs to Windows and is not deleted.
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    default:
        break;
    }
    return CBasePropertyPage::OnReceiveMessage(hwnd, uMsg, wParam, lParam);
}
