#include "CXTWindowPos.h"

#include <cstdio>

#include "CWinApp.h"
#include "CWnd.h"

namespace {

const char kSection[] = "Settings";
const char kEntry[] = "Window Position";
const int kMaxExtent = 65536;

// A window is never stored or brought back minimised (a program may hide and minimise its window
// while it records): a minimised placement becomes the one the window comes back to from
// minimised, maximised when it was maximised, else at its normal place.
void ComeBackFromMinimised(WINDOWPLACEMENT& placement)
{
    if (placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_MINIMIZE ||
        placement.showCmd == SW_SHOWMINNOACTIVE || placement.showCmd == SW_FORCEMINIMIZE)
        placement.showCmd = (placement.flags & WPF_RESTORETOMAXIMIZED) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
}

} // namespace

BOOL CXTWindowPos::SaveWindowPos(CWnd* pWnd) const
{
    CWinApp* app = AfxGetApp();
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!app || !pWnd || !::GetWindowPlacement(pWnd->GetSafeHwnd(), &placement))
        return FALSE;
    ComeBackFromMinimised(placement);
    const RECT& r = placement.rcNormalPosition;
    CString text;
    text.Format("%u,%u,%d,%d,%d,%d", placement.showCmd, placement.flags, static_cast<int>(r.left),
                static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom));
    return app->WriteProfileString(kSection, kEntry, text);
}

BOOL CXTWindowPos::LoadWindowPos(WINDOWPLACEMENT& placement) const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    CString text = app->GetProfileString(kSection, kEntry);
    unsigned show = 0;
    unsigned flags = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int consumed = 0;
    if (std::sscanf(text, "%u,%u,%d,%d,%d,%d%n", &show, &flags, &left, &top, &right, &bottom, &consumed) != 6 ||
        text.GetString()[consumed] != '\0')
        return FALSE;
    // The extents in 64 bits: stored edges far apart would overflow an int's difference.
    const long long width = static_cast<long long>(right) - left;
    const long long height = static_cast<long long>(bottom) - top;
    if (show > SW_MAX || flags > (WPF_SETMINPOSITION | WPF_RESTORETOMAXIMIZED) || width <= 0 || height <= 0 ||
        width > kMaxExtent || height > kMaxExtent)
        return FALSE;
    RECT normal = {left, top, right, bottom};
    // A window wholly off the desktop would be invisible to the user.
    if (!::MonitorFromRect(&normal, MONITOR_DEFAULTTONULL))
        return FALSE;
    placement = {};
    placement.length = sizeof placement;
    placement.flags = flags;
    placement.showCmd = show;
    placement.ptMinPosition = {-1, -1};
    placement.ptMaxPosition = {-1, -1};
    placement.rcNormalPosition = normal;
    return TRUE;
}

BOOL CXTWindowPos::HasStoredPos() const
{
    WINDOWPLACEMENT placement = {};
    return LoadWindowPos(placement);
}

BOOL CXTWindowPos::RestoreWindowPos(CWnd* pWnd, int nDefaultShow) const
{
    WINDOWPLACEMENT placement = {};
    if (!LoadWindowPos(placement))
    {
        pWnd->ShowWindow(nDefaultShow);
        return FALSE;
    }
    // Stored minimised by an earlier run.
    ComeBackFromMinimised(placement);
    ::SetWindowPlacement(pWnd->GetSafeHwnd(), &placement);
    return TRUE;
}
