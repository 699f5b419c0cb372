// The end of a recording as the frame shows it: the beep, and the capturing report with the
// figures of the message, the file system and the media information of the recorded file.
#include "CKeldraMainFrame.h"

#include <cstdint>

#include "CKeldraApp.h"
#include "CKeldraCaptureCompletedMessage.h"
#include "CKeldraCapturingReportDlg.h"
#include "CKeldraMediaInfo.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"

namespace {

// The size of the file in bytes, 0 when it cannot be read.
std::uint64_t RecordedFileSize(const CString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

} // namespace

void CKeldraMainFrame::FillCapturingReport(const CKeldraCaptureCompletedMessage& completed,
                                           CAPTURINGREPORTINFO& info) const
{
    info.file = completed.GetFile();
    info.frames = completed.GetFrames();
    info.dropped = completed.GetDroppedFrames();
    info.durationMs = completed.GetDurationMs();
    info.realisedRate = completed.GetFrameRate();
    info.size = RecordedFileSize(info.file);
    CKeldraSourceModel* source = GetModel();
    SmartPtr<CKeldraSourceScreenCaptureModel> screen = source->GetScreenCaptureModel();
    if (screen)
        info.targetRate = static_cast<int>(screen->GetCaptureFrameRate() * 1000.0f);
    SmartPtr<CKeldraSourceStreamModel> stream = source->GetStreamModel();
    info.startMode = stream->GetStartMode(stream->GetCaptureMode());
    try
    {
        SmartPtr<CKeldraMediaInfo> media;
        KeldraGetApp()->GetMediaInfo(media);
        media->SetSourceFile(info.file);
        info.videoBitRate = static_cast<int>(media->GetVideoBitRate());
        info.durationMs = static_cast<int>(media->GetVideoDurationMs());
    }
    catch (...)
    {
        // A file the media information cannot read keeps the message's figures.
    }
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
