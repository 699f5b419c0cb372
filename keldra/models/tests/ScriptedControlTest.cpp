// Cases the real capture control cannot produce, on a control that forwards to the real one
// except for the calls each case scripts: a completion whose result is not 1, the order of the
// page flags around a property page (which have no getters), declining full interleaving, and an
// observer refusing the finished file.
#include <string>
#include <vector>

#include "CForwardingCapture.h"
#include "CKeldraSourceStreamModel.h"
#include "CVxException.h"
#include "CVxHRFailedException.h"
#include "CaptureTestSupport.h"
#include "KeldraCaptureHelpers.h"
#include "KeldraMessageIds.h"
#include "ModelTestSupport.h"
#include "Registration.h"
#include "TestErrorBoxes.h"
#include "WaitUntil.h"

namespace {

const RECT kScriptRegion = {40, 40, 200, 160};

class ScriptedCapture : public CForwardingCapture
{
public:
    explicit ScriptedCapture(IVexoraCapture* pReal) : CForwardingCapture(pReal) {}

    HRESULT STDMETHODCALLTYPE get_CaptureResult(LONG* pResult) override
    {
        *pResult = result;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetNotificationTarget(LONG window, LONG message) override
    {
        targetWindow = static_cast<HWND>(LongToHandle(window));
        targetMessage = static_cast<UINT>(message);
        return Real()->SetNotificationTarget(window, message);
    }
    HRESULT STDMETHODCALLTYPE Stop() override
    {
        ++stops;
        return Real()->Stop();
    }
    HRESULT STDMETHODCALLTYPE AfterStop() override
    {
        ++afterStops;
        return Real()->AfterStop();
    }
    HRESULT STDMETHODCALLTYPE put_PageSettingsFlag(VARIANT_BOOL value) override
    {
        calls.push_back(value ? "91 TRUE" : "91 FALSE");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_PropertyPageShown(VARIANT_BOOL shown) override
    {
        calls.push_back(shown ? "84 TRUE" : "84 FALSE");
        return S_OK;
    }
    // The page is not shown: the case says what it answers and what the user chose on it.
    HRESULT STDMETHODCALLTYPE ShowPropertyPage(LONG kind, LONG) override
    {
        calls.push_back("page " + std::to_string(kind));
        interleave = interleaveChosen;
        return pageResult;
    }
    HRESULT STDMETHODCALLTYPE get_Interleave(LONG* pMode) override
    {
        *pMode = interleave;
        return S_OK;
    }

    LONG result = 1;
    HWND targetWindow = NULL;
    UINT targetMessage = 0;
    int stops = 0;
    int afterStops = 0;
    std::vector<std::string> calls;
    HRESULT pageResult = S_OK;
    LONG interleave = 0;
    LONG interleaveChosen = 0;
};

class ScriptedControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        RefPtr<IVexoraCapture> real;
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                                  reinterpret_cast<void**>(real.Receive())));
        scripted.reset(new ScriptedCapture(real.Get()));
        model.reset(new SourceModelHolder(services, kScriptRegion, scripted.get()));
        recording = Observe(*model->Get(), &recorder);
    }
    void TearDown() override
    {
        recording.End();
        model.reset();
        // A set-up that failed made no control.
        if (scripted)
        {
            EXPECT_EQ(scripted->References(), 0) << "the model gave back every reference";
        }
        scripted.reset();
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    std::unique_ptr<ScriptedCapture> scripted;
    std::unique_ptr<SourceModelHolder> model;
    BroadcastRecorder recorder;
    Registration recording;
};

} // namespace

TEST_F(ScriptedControlTest, ACompletionThatDidNotSucceedIsAFailedCapture)
{
    scripted->result = 0;
    ASSERT_NE(scripted->targetWindow, static_cast<HWND>(NULL));
    const int afterStopsBefore = scripted->afterStops;
    ASSERT_TRUE(PostMessageA(scripted->targetWindow, scripted->targetMessage, 1, 0));
    ASSERT_TRUE(recorder.WaitFor(TargetFileChangedMessageId, 5000));
    EXPECT_EQ(recorder.Count(CaptureCompletedMessageId), 0u);
    const Broadcast* error = recorder.Last(CaptureErrorMessageId);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(FAILED(error->error));
    EXPECT_EQ(recorder.Last(TargetFileChangedMessageId)->file, "");
    // The error, the state and the empty file name, in that order, end what was broadcast.
    const std::vector<unsigned int> sequence = recorder.Sequence();
    ASSERT_GE(sequence.size(), 3u);
    EXPECT_EQ(
        std::vector<unsigned int>(sequence.end() - 3, sequence.end()),
        (std::vector<unsigned int>{CaptureErrorMessageId, CaptureStateChangedMessageId, TargetFileChangedMessageId}));
    EXPECT_EQ(scripted->afterStops, afterStopsBefore + 1) << "the after-stop clean-up ran";
}

// An observer that refuses the finished file ends that notification only: the user sees its text
// in an error box and the program goes on to handle the next notification.
TEST_F(ScriptedControlTest, AnObserverRefusingTheFinishedFileIsShownAndTheNextNotificationIsHandled)
{
    ClearErrorBoxes();
    recorder.ThrowOn(CaptureCompletedMessageId, "the file was refused");
    ASSERT_TRUE(PostMessageA(scripted->targetWindow, scripted->targetMessage, 1, 0));
    ASSERT_TRUE(WaitUntil([] { return !ErrorBoxesShown().empty(); }, 5000, true)) << "no error box";
    EXPECT_EQ(ErrorBoxesShown(), std::vector<std::string>{"the file was refused"});
    EXPECT_EQ(recorder.Count(CaptureCompletedMessageId), 1u);
    EXPECT_EQ(recorder.Count(TargetFileChangedMessageId), 0u) << "the refused notification went on";

    recorder.Clear();
    ASSERT_TRUE(PostMessageA(scripted->targetWindow, scripted->targetMessage, 3, 0));
    EXPECT_TRUE(recorder.WaitFor(CaptureProgressMessageId, 5000)) << "the next notification was not handled";
    EXPECT_EQ(ErrorBoxesShown().size(), 1u);
}

TEST_F(ScriptedControlTest, APropertyPageIsBracketedByThePageFlags)
{
    scripted->calls.clear();
    ShowCapturePropertyPage(scripted.get(), 14, NULL);
    EXPECT_EQ(scripted->calls, (std::vector<std::string>{"91 FALSE", "84 TRUE", "page 14", "84 FALSE", "91 TRUE"}));

    // A page that fails leaves both flags FALSE.
    scripted->calls.clear();
    scripted->pageResult = E_FAIL;
    EXPECT_THROW(ShowCapturePropertyPage(scripted.get(), 14, NULL), CVxHRFailedException);
    EXPECT_EQ(scripted->calls, (std::vector<std::string>{"91 FALSE", "84 TRUE", "page 14", "84 FALSE"}));
}

TEST_F(ScriptedControlTest, DecliningFullInterleavingLeavesTheControlStopped)
{
    RefPtr<CKeldraSourceStreamModel> stream = (*model)->GetStreamModel();
    stream->SetShowFormatProperties(TRUE);
    scripted->interleaveChosen = 2;
    ScriptedOverwrite overwrite(IKeldraOverwriteOptionsCoordinator::Overwrite);
    ScriptedInterleave interleave(IKeldraInterleaveOptionsCoordinator::Decline);
    ScriptedRound round(IKeldraRoundSourceBoundsOptionsCoordinator::Round);
    TempPath file(L"interleave.avi");
    CString path(Narrow(file.Path()).c_str());
    const int stopsBefore = scripted->stops;
    stream->StartCapture(overwrite, interleave, round, NULL, path);
    EXPECT_EQ(interleave.asked, 1);
    EXPECT_EQ(scripted->stops, stopsBefore + 1);
    const int state = (*model)->GetCaptureState();
    EXPECT_TRUE(state == CKeldraSourceModel::Stopped || state == CKeldraSourceModel::Previewing) << state;
    EXPECT_EQ(recorder.Count(CaptureStartedMessageId), 0u);

    // Already full before the page: nothing is asked and the capture starts.
    scripted->interleave = 2;
    ScriptedInterleave notAsked(IKeldraInterleaveOptionsCoordinator::Decline);
    stream->StartCapture(overwrite, notAsked, round, NULL, path);
    EXPECT_EQ(notAsked.asked, 0);
    EXPECT_EQ((*model)->GetCaptureState(), CKeldraSourceModel::Capturing);
    (*model)->StopCapture();
    EXPECT_TRUE(recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
}
