/*
 * Prepares a window for the start of a recording and reports the error of one that failed.
 */
#include "KeldraCaptureEvents.h"

#include "CWinApp.h"
#include "CWnd.h"
#include "VxErrorTexts.h"

namespace {

const DWORD kStartSettleMs = 100;

} // namespace

void KeldraHideForCaptureStart(CWnd& window, const CKeldraAppSettingsModel& settings, KeldraStartSettle settle)
{
    if (settings.GetMinimizeOnCaptureStart())
    {
        window.ShowWindow(SW_HIDE);
        window.ShowWindow(SW_MINIMIZE);
        // Blocks the calling thread. The two pauses test different values of settle, so a start
        // waits 100 ms at most.
        if (settle == KeldraSettleAfterHiding)
            ::Sleep(kStartSettleMs);
    }
    if (settings.GetBeepOnStartStop())
        ::MessageBeep(MB_OK);
    if (settle == KeldraSettleAlways)
        ::Sleep(kStartSettleMs);
}

void ShowKeldraCaptureError(HRESULT error, const CString& diskFullNote)
{
    CString text = GetHResultText(error);
    // Matches 0x80070070, the HRESULT form of Win32 error 112; other facilities get no note.
    if (HRESULT_FACILITY(error) == FACILITY_WIN32 && HRESULT_CODE(error) == ERROR_DISK_FULL)
        text += diskFullNote;
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}
