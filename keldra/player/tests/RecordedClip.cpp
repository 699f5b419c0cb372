#include "RecordedClip.h"

#include "CaptureTestSupport.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};
const wchar_t kPalloxMoniker[] =
    L"@device:sw:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\{E2B7DC23-38C5-11D5-91F6-00104BDB8FF9}";

void Record(const std::wstring& path)
{
    RegisterModules();
    AnimationWindow animation(kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top);
    ScreenCapture capture;
    CreateScreenCapture(kRegion, capture);
    ASSERT_TRUE(capture.control);
    ComPtr<IVexoraDeviceList> list;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_VideoCompressors(list.Receive()));
    ASSERT_HRESULT_SUCCEEDED(SelectByName(list.Get(), kPalloxMoniker));
    NotificationSink sink;
    StartCapture(capture.control.Get(), sink, path, 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(WaitUntil([&] { return RecordedTime(capture.control.Get()) >= 1.5; }, kCaptureWaitMs, true));
    StopCapture(capture.control.Get(), sink);
    ASSERT_EQ(1, sink.Received().back().value);
}

} // namespace

bool RecordClip(const std::wstring& path)
{
    Record(path);
    return !::testing::Test::HasFailure();
}
