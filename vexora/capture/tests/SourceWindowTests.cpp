// The capture filter's own reports through the control: a program that captures one window
// hears from the filter, through its callback, when that window is closed during a recording.
#include <vector>

#include "CaptureTestSupport.h"

namespace {

// The program's callback object: counts the filter's reports by kind.
class ReportCounter : public ITorvexUserCallback
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == NULL)
        {
            return E_POINTER;
        }
        if (riid == IID_IUnknown || riid == IID_ITorvexUserCallback)
        {
            *ppv = static_cast<ITorvexUserCallback*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_refs)); }
    STDMETHODIMP RegionDataProc(long, long, long, long, BYTE*) override { return S_OK; }
    STDMETHODIMP WindowDataProc(long, WindowSelectStatusConstants, BYTE*) override { return S_OK; }
    STDMETHODIMP NotifyCallbackProc(NotifyCallbackConstants code, BYTE* pUserData) override
    {
        if (code == NOTIFY_CLOSE && pUserData == &m_tag)
        {
            InterlockedIncrement(&m_closed);
        }
        return S_OK;
    }

    BYTE* Tag() { return &m_tag; }
    LONG Closed() const { return m_closed; }
    LONG References() const { return m_refs; }

private:
    volatile LONG m_refs = 1;
    volatile LONG m_closed = 0;
    BYTE m_tag = 0;
};

} // namespace

class SourceWindow : public ::testing::TestWithParam<SourceCloseConstants>
{
};

// Whatever the filter does with the closed window (stop, keep the last picture, fill), the
// program hears of it once; a stop after the filter ended the stream completes the file.
TEST_P(SourceWindow, ClosingTheCapturedWindowReachesTheProgramsCallback)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow window(60, 60, 120, 90);
    ReportCounter reports;
    {
        ScreenCapture capture;
        CreateScreenCapture({60, 60, 180, 150}, capture);
        ASSERT_TRUE(capture.torvex);
        ITorvex* pTorvex = capture.torvex.Get();
        ASSERT_HRESULT_SUCCEEDED(pTorvex->put_EnableRegion(VARIANT_FALSE));
        ASSERT_HRESULT_SUCCEEDED(pTorvex->put_CaptureSource(CAPTURE_SELECTEDWINDOW));
        ASSERT_HRESULT_SUCCEEDED(pTorvex->put_SourceWindowHandle(HandleToLong(window.Window())));
        ASSERT_HRESULT_SUCCEEDED(pTorvex->put_OnSourceClose(GetParam()));
        ASSERT_HRESULT_SUCCEEDED(pTorvex->put_NotifyCallback(NOTIFY_CLOSE | NOTIFY_MINIMIZE));
        ASSERT_HRESULT_SUCCEEDED(pTorvex->SetCallbackObject(&reports, reports.Tag()));

        NotificationSink sink;
        TempPath file(L"closed.avi");
        StartCapture(capture.control.Get(), sink, file.Path(), 0);
        ASSERT_TRUE(WaitUntil([&] { return CapturedFrames(capture.control.Get()) > 0; }, kCaptureWaitMs, true))
            << "the window is not being recorded";
        ShowWindow(window.Window(), SW_HIDE);
        DestroyWindow(window.Window());
        EXPECT_TRUE(WaitUntil([&] { return reports.Closed() > 0; }, kCaptureWaitMs, true))
            << "the filter did not report the closed window";
        // A few frames' time in which a second report would come, were the filter to repeat it.
        PumpMessagesFor(300);
        StopCapture(capture.control.Get(), sink);
        EXPECT_EQ(reports.Closed(), 1) << "reported once";
        EXPECT_EQ(sink.Received().back().value, 1);
        EXPECT_TRUE(file.Exists());
        ASSERT_HRESULT_SUCCEEDED(pTorvex->SetCallbackObject(NULL, NULL));
    }
    EXPECT_EQ(reports.References(), 1) << "the filter keeps no reference to the callback";
}

INSTANTIATE_TEST_SUITE_P(CloseReactions, SourceWindow,
                         ::testing::Values(CLOSE_STOP_CAPTURING, CLOSE_CONTINUE_FROM_LAST_POS, CLOSE_FILL_COLOR));
