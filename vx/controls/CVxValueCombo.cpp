/*
 * Joins a number edit and a spin button into one control with a value between m_nMin and m_nMax.
 * Typing and spinning both change the edit's text; OnEditChange takes an in-range number into
 * m_nValue and reports it, while one out of range stays visible until loss of focus runs Clamp.
 * Notices to the parent pass through Notify, which applies the notify mode.
 */
#include "CVxValueCombo.h"

#include <cstdlib>

#include "VxControlNotify.h"
#include "VxDialogFunctions.h"

namespace {

const char kClassName[] = "KVValueComboClass";

} // namespace

BEGIN_MESSAGE_MAP(CVxValueCombo, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_ENABLE, OnEnable)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
    ON_EN_CHANGE(CVxValueCombo::kEditId, OnEditChange)
    ON_NOTIFY(CVxEditCtrl::kKillFocusCode, CVxValueCombo::kEditId, OnEditKillFocus)
    ON_NOTIFY(CVxSpinCtrl::kPressedCode, CVxValueCombo::kSpinId, OnSpinPressed)
    ON_NOTIFY(CVxSpinCtrl::kReleasedCode, CVxValueCombo::kSpinId, OnSpinReleased)
    ON_NOTIFY(CVxSpinCtrl::kFocusCode, CVxValueCombo::kSpinId, OnSpinFocus)
END_MESSAGE_MAP()

CVxValueCombo::CVxValueCombo(int nMin, int nMax, int nInitial, int)
    : m_spin(TRUE), m_nMin(nMin), m_nMax(nMax), m_nInitial(nInitial), m_nValue(nInitial)
{
}

BOOL CVxValueCombo::Create(CWnd* pParentWnd, const RECT& rect, const char* lpszCaption, UINT nID, int nNotifyMode)
{
    m_strCaption = lpszCaption ? lpszCaption : "";
    if (!RegisterFrameworkClass(kClassName, 0, ::LoadCursor(nullptr, IDC_ARROW),
                                reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return FALSE;
    int x = 10;
    int y = 0;
    DialogUnitsToPixels(x, y);
    // Set before CreateEx, because OnCreate runs inside that call and places the children with
    // these sizes.
    m_nSpinWidth = x;
    m_nSpinHeight = rect.bottom - rect.top;
    m_nNotifyMode = nNotifyMode;
    return CreateEx(WS_EX_CONTROLPARENT, kClassName, "", WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID);
}

int CVxValueCombo::OnCreate(LPCREATESTRUCTA)
{
    if (Default() == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    if (!m_edit.CreateEx(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                         CRect(0, 0, client.Width() - m_nSpinWidth, client.Height()), this, kEditId))
        return -1;
    HDC dc = ::GetDC(m_hWnd);
    // Eight points in pixels: 11 at 96 dpi. The negative sign asks for character height instead of
    // cell height.
    int height = -::MulDiv(8, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    ::ReleaseDC(m_hWnd, dc);
    m_font.CreateFont(height, 0, 0, 0, FW_THIN, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    m_edit.SetFont(&m_font);
    m_edit.SetNumeric(TRUE);
    m_edit.AllowNegative(m_nMin < 0 || m_nMax < 0);
    UpdateTextLimit();
    if (!m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                       CRect(client.Width() - m_nSpinWidth, 0, client.Width(), m_nSpinHeight), this, kSpinId))
        return -1;
    // Buddy and range come before the position, since an up-down control limits a position to the
    // range in force and shows it in its buddy.
    m_spin.SetBuddy(&m_edit);
    m_spin.SetRange(m_nMin, m_nMax);
    m_spin.SetPos(m_nInitial);
    m_spin.m_nDragMapping = 1;
    return 0;
}

void CVxValueCombo::UpdateTextLimit()
{
    if (m_edit.m_hWnd)
        m_edit.LimitText(vx::ValueComboTextLimit(m_nMin, m_nMax));
}

void CVxValueCombo::Notify(UINT code)
{
    if (m_nNotifyMode & kNotifyNone)
        return;
    // Holds notices back while a part of the spin is pressed. The one from OnSpinReleased
    // therefore gets through only if the spin has cleared its pressed part before it reports the
    // release.
    if ((m_nNotifyMode & kNotifyOnRelease) && m_spin.GetPressedPart() != 0)
        return;
    VxNotifyParentValue(this, code, m_nValue);
}

BOOL CVxValueCombo::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    if (m_spin.m_hWnd)
    {
        m_spin.SetRange(nMin, nMax);
        m_spin.SetPos(m_nValue);
    }
    UpdateTextLimit();
    m_edit.AllowNegative(nMin < 0 || nMax < 0);
    return TRUE;
}

// Changing the text triggers OnEditChange, so a new value in range is stored and reported from
// there; one out of range is shown but not taken into m_nValue.
BOOL CVxValueCombo::SetValue(int nValue)
{
    CString text;
    text.Format("%ld", static_cast<long>(nValue));
    m_edit.SetWindowText(text);
    m_edit.SetSel(text.GetLength(), text.GetLength());
    m_spin.SetPos(nValue);
    return TRUE;
}

// Reads the text, not m_nValue, so the result can lie outside the range during typing; an empty
// edit gives 0.
int CVxValueCombo::GetValue() const
{
    CString text;
    m_edit.GetWindowText(text);
    return std::atoi(text);
}

BOOL CVxValueCombo::SetNotifyMode(int nMode)
{
    m_nNotifyMode = nMode;
    return TRUE;
}

void CVxValueCombo::OnEditChange()
{
    int value = GetValue();
    // With a range of 10 to 200, typing 150 passes over "1" silently and reports 15, then 150.
    if (value != m_nValue && value >= m_nMin && value <= m_nMax)
    {
        m_nValue = value;
        Notify(kValueChangedCode);
    }
}

void CVxValueCombo::Clamp()
{
    int value = GetValue();
    // With the same range 250 becomes 200, and an empty edit, read as 0, becomes 10.
    int bound = value < m_nMin ? m_nMin : value > m_nMax ? m_nMax : value;
    if (bound == value)
        return;
    // Taken before it is shown, so the edit's change does not report it a second time.
    m_nValue = bound;
    SetValue(bound);
    Notify(kValueChangedCode);
}

void CVxValueCombo::OnEditKillFocus(NMHDR*, LRESULT* pResult)
{
    Clamp();
    // The edit is still empty here if 0 lies in the range, as Clamp then changes nothing: with -5
    // to 5 it now shows -5.
    if (m_edit.GetWindowTextLength() == 0)
        SetValue(m_nMin);
    Notify(kEditEndedCode);
    *pResult = 0;
}

LRESULT CVxValueCombo::OnKillFocus(WPARAM, LPARAM)
{
    Clamp();
    Notify(kEditEndedCode);
    return Default();
}

void CVxValueCombo::OnSpinPressed(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CVxValueCombo::OnSpinReleased(NMHDR*, LRESULT* pResult)
{
    // In other modes the changes were already reported as they happened.
    if (m_nNotifyMode & kNotifyOnRelease)
        Notify(kValueChangedCode);
    *pResult = 0;
}

void CVxValueCombo::OnSpinFocus(NMHDR*, LRESULT* pResult)
{
    m_edit.SetFocus();
    *pResult = 0;
}

void CVxValueCombo::OnSize(UINT, int cx, int cy)
{
    Default();
    // One pixel stays free between the two: at cx 100 and a spin width of 15 the edit covers x 0
    // to 83 and the spin starts at 85. The spin keeps its height from Create.
    if (m_edit.m_hWnd)
        m_edit.MoveWindow(0, 0, cx - m_nSpinWidth - 1, cy);
    if (m_spin.m_hWnd)
        m_spin.MoveWindow(cx - m_nSpinWidth, 0, m_nSpinWidth, m_nSpinHeight);
}

LRESULT CVxValueCombo::OnEnable(WPARAM wParam, LPARAM)
{
    // Disabling the parent window does not make its children look disabled, so both are switched
    // explicitly.
    m_edit.EnableWindow(static_cast<BOOL>(wParam));
    m_spin.EnableWindow(static_cast<BOOL>(wParam));
    LRESULT result = Default();
    RedrawWindow();
    return result;
}

void CVxValueCombo::OnDestroy()
{
    m_edit.DestroyWindow();
    m_spin.DestroyWindow();
    Default();
}
