/*
 * Lets the user edit a key frame spacing and a quality factor in a modal dialog. The object works
 * on its own copies: the control handlers update them, and only OK hands them to the driver, so
 * Cancel changes nothing there. The static procedure finds the object through a pointer stored in
 * the dialog window.
 */
#include "CRessikConfigDlg.h"

#include "CRessikDriver.h"
#include "RessikResource.h"

#include <commctrl.h>

namespace {
constexpr int32_t kMaxSpacing = 150;
constexpr int kMinQuality = 1;
constexpr int kMaxQuality = 9;
} // namespace

CRessikConfigDlg::CRessikConfigDlg(CRessikDriver* driver)
    : m_driver(driver), m_spacing(driver->KeyFrameSpacing()), m_quality(driver->QualityFactor())
{
}

bool CRessikConfigDlg::Show(HINSTANCE module, HWND parent, CRessikDriver* driver)
{
    // The up-down and slider classes must be registered before the template is loaded, or the
    // dialog cannot be created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // A local object is enough because the modal call returns only after the dialog has ended.
    CRessikConfigDlg dialog(driver);
    return DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_RESSIK_SETTINGS), parent, DialogProc,
                           reinterpret_cast<LPARAM>(&dialog)) == IDOK;
}

INT_PTR CALLBACK CRessikConfigDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An exception must not travel through the system's window code, so it ends the dialog as a
    // Cancel.
    try
    {
        if (message == WM_INITDIALOG)
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no pointer yet and get the
        // default handling.
        auto* self = reinterpret_cast<CRessikConfigDlg*>(GetWindowLongPtrA(dialog, DWLP_USER));
        return self ? self->OnMessage(dialog, message, wParam) : FALSE;
    }
    catch (...)
    {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
}

INT_PTR CRessikConfigDlg::OnMessage(HWND dialog, UINT message, WPARAM wParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog(dialog);
        return TRUE;
    case WM_HSCROLL:
        OnQualityScrolled(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDC_RESSIK_SPACING:
            if (HIWORD(wParam) == EN_CHANGE && !m_writingSpacing)
                OnSpacingChanged(dialog);
            return TRUE;
        case IDOK:
            m_driver->SetSettings(m_spacing, m_quality);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

void CRessikConfigDlg::OnInitDialog(HWND dialog)
{
    SetSpacingText(dialog, m_spacing);
    const HWND spin = GetDlgItem(dialog, IDC_RESSIK_SPIN);
    SendMessageA(spin, UDM_SETRANGE32, 0, kMaxSpacing);
    SendMessageA(spin, UDM_SETPOS32, 0, m_spacing);
    const HWND slider = GetDlgItem(dialog, IDC_RESSIK_QFACTOR);
    SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(kMinQuality, kMaxQuality));
    SendMessageA(slider, TBM_SETPAGESIZE, 0, 1);
    SendMessageA(slider, TBM_SETPOS, TRUE, m_quality);
    SetDlgItemInt(dialog, IDC_RESSIK_QFACTOR_VALUE, m_quality, FALSE);
}

// Keeps m_spacing within 0..150 on every edit: 200 becomes 150, while an empty field or -5 becomes
// 0. Corrected values are written back to the field.
void CRessikConfigDlg::OnSpacingChanged(HWND dialog)
{
    BOOL isNumber = FALSE;
    const int value = static_cast<int>(GetDlgItemInt(dialog, IDC_RESSIK_SPACING, &isNumber, TRUE));
    if (!isNumber || value < 0)
    {
        m_spacing = 0;
        SetSpacingText(dialog, m_spacing);
    }
    else if (value > kMaxSpacing)
    {
        m_spacing = kMaxSpacing;
        SetSpacingText(dialog, m_spacing);
    }
    else
    {
        m_spacing = value;
    }
}

void CRessikConfigDlg::OnQualityScrolled(HWND dialog)
{
    // The position is asked of the slider itself, whichever scroll message came in; its range of
    // 1..9 fits the byte.
    const LRESULT position = SendDlgItemMessageA(dialog, IDC_RESSIK_QFACTOR, TBM_GETPOS, 0, 0);
    m_quality = static_cast<uint8_t>(position);
    SetDlgItemInt(dialog, IDC_RESSIK_QFACTOR_VALUE, m_quality, FALSE);
}

void CRessikConfigDlg::SetSpacingText(HWND dialog, int32_t spacing)
{
    // SetDlgItemInt raises EN_CHANGE before it returns. The flag makes OnMessage ignore that echo,
    // so a correction does not re-enter OnSpacingChanged.
    m_writingSpacing = true;
    SetDlgItemInt(dialog, IDC_RESSIK_SPACING, static_cast<UINT>(spacing), TRUE);
    m_writingSpacing = false;
}
