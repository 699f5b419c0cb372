// The end of a recording as the frame shows it: the beep, and the capturing report with the
// figures of the message, the file system and the media information of the recorded file (left
// out for a recording stopped because the program ends).
#include "CKeldraMainFrame.h"

#include "CKeldraApp.h"
#include "CKeldraCaptureCompletedMessage.h"
#include "CKeldraCapturingReportDlg.h"
#include "KeldraAppSettings.h"
#include "KeldraCapturingReport.h"
#include "KeldraRecordingEnd.h"

void CKeldraMainFrame::OnCaptureCompleted(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    try
    {
        RefPtr<CKeldraAppSettingsModel> settings = KeldraRequireSettings();
        if (settings->GetBeepOnStartStop())
            ::MessageBeep(MB_OK);
        if (KeldraIsRecordingStoppedForEnd())
            return;
        if (!settings->GetShowCapturingReport())
        {
            if (settings->GetActivateAfterCapture())
                ShowAndActivate();
            return;
        }
        if (!message || !HasModel())
            return;
        CKeldraCapturingReportDlg report(*KeldraGetApp(), this);
        RunKeldraCapturingReport(report, *static_cast<CKeldraCaptureCompletedMessage*>(message), *GetModel(), *this);
    }
    catch (...)
    {
        // The recording is complete and on disk; a report that cannot be shown is left out.
    }
}
