#include "KeldraTrayIcon.h"

#include "CKeldraSourceStreamModel.h"
#include "CWinApp.h"
#include "CWnd.h"
#include "KeldraShellResources.h"
#include "KeldraStatusRules.h"
#include "KeldraWindowFront.h"

namespace {

const UINT kTrayIcons[KeldraTrayStateCount] = {
    IDI_KELDRA_TRAY_IDLE,         IDI_KELDRA_TRAY_CONTINUOUS,       IDI_KELDRA_TRAY_CONTINUOUS_BLINK,
    IDI_KELDRA_TRAY_TIME_DELAY,   IDI_KELDRA_TRAY_TIME_DELAY_BLINK, IDI_KELDRA_TRAY_MANUAL,
    IDI_KELDRA_TRAY_MANUAL_BLINK, IDI_KELDRA_TRAY_DRAWING,          IDI_KELDRA_TRAY_PAUSED,
};

} // namespace

BOOL CreateKeldraTrayIcon(SECTrayIcon& icon, CWnd* owner, UINT id, UINT callbackMessage,
                          const CKeldraAppSettingsModel* settings)
{
    if (!icon.Create(owner, id, callbackMessage))
        return FALSE;
    HINSTANCE resources = AfxGetResourceHandle();
    for (int state = 0; state < KeldraTrayStateCount; ++state)
    {
        HICON picture = static_cast<HICON>(
            ::LoadImageA(resources, MAKEINTRESOURCEA(kTrayIcons[state]), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
        icon.AddState(state, picture, "");
    }
    icon.SetState(KeldraTrayIdle);
    if (settings && settings->GetShowTrayIcon())
        icon.Show();
    return TRUE;
}

void ShowKeldraTrayMenu(HWND owner, UINT menuId)
{
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    if (!menu)
        return;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ::SetForegroundWindow(owner);
    ::TrackPopupMenu(::GetSubMenu(menu, 0), TPM_CENTERALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
    ::SetForegroundWindow(owner);
    ::DestroyMenu(menu);
}

void ShowKeldraTrayState(SECTrayIcon& icon, int statusMode, CKeldraSourceModel* source)
{
    int captureMode = -1;
    if (statusMode == KeldraStatusCapturing && source)
        captureMode = source->GetStreamModel()->GetCaptureMode();
    icon.SetState(KeldraTrayStateFor(statusMode, captureMode, icon.GetState()));
}

void AnswerKeldraTrayNotify(SECTrayIcon& icon, CWnd& owner, UINT menuId, UINT mouseMessage, int statusMode,
                            const KeldraTrayTexts& texts)
{
    switch (mouseMessage)
    {
    case WM_MOUSEMOVE:
        if (statusMode >= KeldraStatusIdle && statusMode <= KeldraStatusPaused)
            icon.SetTip(texts.appName + texts.modes[statusMode]);
        break;
    case WM_LBUTTONDBLCLK:
        KeldraBringToFront(owner);
        break;
    case WM_RBUTTONUP:
        ShowKeldraTrayMenu(owner.m_hWnd, menuId);
        break;
    default:
        break;
    }
}
