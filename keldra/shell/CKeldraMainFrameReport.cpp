// The end of a recording as the frame shows it: the beep, and the capturing report with the
// figures of the message, the file system and the media information of the recorded file.
#include "CKeldraMainFrame.h"

#include "CKeldraApp.h"
#include "CKeldraCaptureCompletedMessage.h"
#include "CKeldraCapturingReportDlg.h"
#include "KeldraCapturingReport.h"

void CKeldraMainFrame::FillCapturingReport(const CKeldraCaptureCompletedMessage& completed,
                                           CAPTURINGREPORTINFO& info) const
{
    SmartPtr<CKeldraMediaInfo> media;
    KeldraGetApp()->GetMediaInfo(media);
    FillKeldraCapturingReport(completed, *GetModel(), media.Get(), info);
}

void CKeldraMainFrame::OnCaptureCompleted(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    try
    {
        CKeldraApp* app = KeldraGetApp();
        SmartPtr<CKeldraAppSettingsModel> settings;
        app->GetSettingsModel(settings);
        if (settings->GetBeepOnStartStop())
            ::MessageBeep(MB_OK);
        if (!settings->GetShowCapturingReport())
        {
            if (settings->GetActivateAfterCapture())
                ShowAndActivate();
            return;
        }
        if (!message || !HasModel())
            return;
        CAPTURINGREPORTINFO info;
        FillCapturingReport(*static_cast<CKeldraCaptureCompletedMessage*>(message), info);
        CKeldraCapturingReportDlg report(*app, this);
        report.SetModel(GetModel());
        report.SetReportInfo(&info);
        ShowAndActivate();
        report.DoModal();
    }
    catch (...)
    {
        // The recording is complete and on disk; a report that cannot be shown is left out.
    }
}
