/*
 * Collects a finished recording's figures into one record and shows them in a modal dialog. The
 * completion message fills the record first, then the file, the source model and the media
 * information add to it, so a duration read from the file replaces the message's.
 */
#include "KeldraCapturingReport.h"

#include <cstdint>

#include "CKeldraApp.h"
#include "CKeldraCaptureCompletedMessage.h"
#include "CKeldraCapturingReportDlg.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "KeldraWindowFront.h"

namespace {

// The size of the file in bytes, 0 when it cannot be read.
std::uint64_t RecordedFileSize(const CString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 0 give 4294967296 bytes.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

} // namespace

void FillKeldraCapturingReport(const CKeldraCaptureCompletedMessage& completed, const CKeldraSourceModel& source,
                               CKeldraMediaInfo* media, CAPTURINGREPORTINFO& info)
{
    info.file = completed.GetFile();
    info.frames = completed.GetFrames();
    info.dropped = completed.GetDroppedFrames();
    info.durationMs = completed.GetDurationMs();
    info.realisedRate = completed.GetFrameRate();
    info.size = RecordedFileSize(info.file);
    // The target rate is stored in thousandths of a frame, so 15 frames per second becomes 15000.
    // Without a screen model the field keeps the value it had.
    RefPtr<CKeldraSourceScreenCaptureModel> screen = source.GetScreenCaptureModel();
    if (screen)
        info.targetRate = static_cast<int>(screen->GetCaptureFrameRate() * 1000.0f);
    RefPtr<CKeldraSourceStreamModel> stream = source.GetStreamModel();
    // Start modes are kept per capture mode, so the current capture mode selects the one to
    // report.
    info.startMode = stream->GetStartMode(stream->GetCaptureMode());
    if (!media)
        return;
    try
    {
        // The order matters on failure: if only the duration cannot be read, the bit rate is
        // already stored and the message's duration stays.
        media->SetSourceFile(info.file);
        info.videoBitRate = static_cast<int>(media->GetVideoBitRate());
        info.durationMs = static_cast<int>(media->GetVideoDurationMs());
    }
    catch (...)
    {
        // A file the media information cannot read keeps the message's figures.
    }
}

void RunKeldraCapturingReport(CKeldraCapturingReportDlg& report, const CKeldraCaptureCompletedMessage& completed,
                              CKeldraSourceModel& source, CWnd& window)
{
    CAPTURINGREPORTINFO info;
    report.SetReportInfo(&info);
    RefPtr<CKeldraMediaInfo> media;
    // A null result is acceptable, as the filling then stops before the media figures.
    KeldraGetApp()->GetMediaInfo(media);
    FillKeldraCapturingReport(completed, source, media.Get(), info);
    KeldraBringToFront(window);
    KeldraLetActivationArrive();
    report.SetModel(&source);
    report.DoModal();
    report.SetModel(nullptr);
}
