// The capturing report's figures of a finished recording, as the main window and the wizard both
// show them: the message's figures, the file's size, the target rate and start mode of the
// source model, and the video data rate and duration that the media information reads from the
// file (a file it cannot read keeps the message's duration).
#pragma once

#include "CAPTURINGREPORTINFO.h"
#include "CKeldraMediaInfo.h"
#include "CKeldraSourceModel.h"

class CKeldraCaptureCompletedMessage;
class CKeldraCapturingReportDlg;
class CWnd;

void FillKeldraCapturingReport(const CKeldraCaptureCompletedMessage& completed, const CKeldraSourceModel& source,
                               CKeldraMediaInfo* media, CAPTURINGREPORTINFO& info);

// The report of a finished recording: a record filled as above with the application's media
// information, then the dialog run modally over the source model, `window` brought to the front
// first. The dialog is bound to the source model only for its run.
void RunKeldraCapturingReport(CKeldraCapturingReportDlg& report, const CKeldraCaptureCompletedMessage& completed,
                              CKeldraSourceModel& source, CWnd& window);
