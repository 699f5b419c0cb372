#include "PlayTestSupport.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};
const wchar_t kPalloxMoniker[] =
    L"@device:sw:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\{E2B7DC23-38C5-11D5-91F6-00104BDB8FF9}";

} // namespace

void RecordKscrWithSpeech(const std::wstring& path)
{
    RegisterModules();
    AnimationWindow animation(kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top);
    ScreenCapture capture;
    CreateScreenCapture(kRegion, capture);
    ASSERT_TRUE(capture.control);
    ComPtr<IVexoraDeviceList> list;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoCompressors(list.Receive()));
    ASSERT_HRESULT_SUCCEEDED(SelectByName(list.Get(), kPalloxMoniker));
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_AudioDevices(list.Receive()));
    ASSERT_HRESULT_SUCCEEDED(SelectByName(list.Get(), NameWithFriendlyText(list.Get(), L"Monitor of Null")));
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_AudioCompressors(list.Receive()));
    const std::wstring speech = NameWithFriendlyText(list.Get(), L"Kova Speech Encoder");
    ASSERT_FALSE(speech.empty());
    ASSERT_HRESULT_SUCCEEDED(SelectByName(list.Get(), speech));

    NotificationSink sink;
    StartCapture(capture.control.Get(), sink, path, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(WaitUntil([&] { return RecordedTime(capture.control.Get()) >= 2.0; }, kCaptureWaitMs, true));
    StopCapture(capture.control.Get(), sink);
    EXPECT_EQ(sink.Received().back().value, 1);
}
