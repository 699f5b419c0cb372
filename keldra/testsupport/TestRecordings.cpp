#include "TestRecordings.h"

#include "CKeldraSourceStreamModel.h"
#include "CaptureTestSupport.h"
#include "KeldraMessageIds.h"
#include "Registration.h"

void RecordScreen(const RECT& region, const std::wstring& path, double seconds, Broadcast& completed)
{
    RegisterModules();
    AnimationWindow animation(region.left, region.top, region.right - region.left, region.bottom - region.top);
    TestServices services;
    SourceModelHolder model(services, region);
    BroadcastRecorder recorder;
    Registration recording = Observe(*model.Get(), &recorder);
    ScriptedOverwrite overwrite{IKeldraOverwriteOptionsCoordinator::Overwrite};
    ScriptedInterleave interleave{IKeldraInterleaveOptionsCoordinator::Start};
    ScriptedRound round{IKeldraRoundSourceBoundsOptionsCoordinator::Round};
    CString target(Narrow(path).c_str());
    model->GetStreamModel()->StartCapture(overwrite, interleave, round, NULL, target);
    RefPtr<IVexoraCapture> control = model->GetCaptureControl();
    const bool recorded = WaitUntil([&] { return RecordedTime(control.Get()) > seconds; }, kCaptureWaitMs, true);
    model->StopCapture();
    const bool done = recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs);
    recording.End();
    ASSERT_TRUE(recorded) << "the recording did not run";
    ASSERT_TRUE(done) << "no completion";
    completed = *recorder.Last(CaptureCompletedMessageId);
    ASSERT_EQ(1, completed.succeeded);
}
