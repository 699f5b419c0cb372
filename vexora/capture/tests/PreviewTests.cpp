// The preview: the selected screen region shown live in the caller's window.
#include "CaptureTestSupport.h"

namespace {

const RECT kRegion = {40, 40, 200, 160};

// A plain top-level window beside the captured region that hosts the preview.
class PreviewHost {
public:
    PreviewHost(int left, int top, int width, int height)
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"VexoraCaptureTestPreviewHost";
        RegisterClassW(&wc);
        m_window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Preview", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                   left, top, width, height, NULL, NULL, wc.hInstance, NULL);
    }
    ~PreviewHost() { DestroyWindow(m_window); }
    PreviewHost(const PreviewHost &) = delete;
    PreviewHost &operator=(const PreviewHost &) = delete;

    HWND Window() const { return m_window; }

    // The animation step shown at the centre of the host window on the screen, or -1.
    int StepShown() const
    {
        RECT rc;
        GetWindowRect(m_window, &rc);
        HDC screen = GetDC(NULL);
        const COLORREF colour = GetPixel(screen, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ReleaseDC(NULL, screen);
        const BYTE bgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
        return AnimationWindow::StepOfPixel(bgr);
    }

private:
    HWND m_window;
};

}  // namespace

TEST(Preview, ShowsTheCapturedRegionLiveInTheCallersWindow)
{
    ComApartment com;
    AnimationWindow animation(kRegion.left, kRegion.top, kRegion.right - kRegion.left, kRegion.bottom - kRegion.top);
    PreviewHost host(300, 40, 320, 240);
    ScreenCapture capture;
    CreateScreenCapture(kRegion, capture);
    ASSERT_TRUE(capture.control);
    NotificationSink sink;
    ASSERT_HRESULT_SUCCEEDED(capture.control->SetNotificationTarget(
        static_cast<long>(reinterpret_cast<LONG_PTR>(sink.Window())), static_cast<long>(sink.Message())));

    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewWindow(static_cast<long>(reinterpret_cast<LONG_PTR>(host.Window()))));
    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_TRUE));
    long state = -1;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_State(&state));
    EXPECT_EQ(state, 2);
    VARIANT_BOOL on = VARIANT_FALSE;
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_PreviewOn(&on));
    EXPECT_EQ(on, VARIANT_TRUE);
    ASSERT_TRUE(sink.WaitFor(0, 2000));
    EXPECT_EQ(sink.Received().back().value, 2);

    // The renderer's window sits inside the host, and the frames it shows move on with the
    // animation.
    EXPECT_NE(FindWindowExW(host.Window(), NULL, NULL, NULL), nullptr);
    int first = -1;
    const DWORD start = GetTickCount();
    while (first < 0 && GetTickCount() - start < 5000) {
        PumpFor(50);
        first = host.StepShown();
    }
    ASSERT_GE(first, 0) << "no captured frame in the preview window";
    PumpFor(1000);
    const int later = host.StepShown();
    ASSERT_GE(later, 0);
    EXPECT_GE(later - first, 5) << "the preview stands still";

    ASSERT_HRESULT_SUCCEEDED(capture.control->put_PreviewOn(VARIANT_FALSE));
    ASSERT_HRESULT_SUCCEEDED(capture.control->get_State(&state));
    EXPECT_EQ(state, 1);
    EXPECT_EQ(FindWindowExW(host.Window(), NULL, NULL, NULL), nullptr) << "the renderer's window is taken away";
}
