#include "PlayTestSupport.h"

#include "WinePath.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};
const wchar_t kPalloxMoniker[] =
    L"@device:sw:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\{E2B7DC23-38C5-11D5-91F6-00104BDB8FF9}";

typedef HRESULT(STDAPICALLTYPE* ServerFn)();

ServerFn ServerEntry(HMODULE module, const char* name)
{
    return reinterpret_cast<ServerFn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class DecoderRegistration : public ::testing::Environment
{
public:
    explicit DecoderRegistration(HMODULE module) : m_module(module) {}
    void TearDown() override
    {
        ComApartment com(COINIT_APARTMENTTHREADED);
        ServerFn unregister = ServerEntry(m_module, "DllUnregisterServer");
        ASSERT_NE(unregister, nullptr);
        EXPECT_HRESULT_SUCCEEDED(unregister());
    }

private:
    HMODULE m_module;
};

} // namespace

void RegisterPlayModules()
{
    RegisterModules();
    static bool registered = false;
    if (registered)
    {
        return;
    }
    registered = true;
    HMODULE module = LoadLibraryW(WinePath(TAMRIN_DLL_PATH).c_str());
    ASSERT_NE(module, nullptr) << "cannot load the speech decoder";
    ServerFn reg = ServerEntry(module, "DllRegisterServer");
    ASSERT_NE(reg, nullptr);
    ASSERT_HRESULT_SUCCEEDED(reg());
    ::testing::AddGlobalTestEnvironment(new DecoderRegistration(module));
}

void RecordKscrWithSpeech(const std::wstring& path)
{
    RegisterPlayModules();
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
