// Closed captions: the caption stream of a source goes through the platform's Line 21 decoder
// (stood in for here) and the control's captions flag turns the decoder's drawing on and off,
// whether it is set before the source opens or while it plays; with no decoder registered the
// caption stream is reported unrendered and the picture plays all the same. The decoder's picture
// goes into the picture's renderer as a second input where that renderer mixes (stood in for),
// and to a window of its own over the picture where it does not (the platform's renderer here).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CaptionStandIns.h"
#include "MixingRendererStandIn.h"
#include "PlayFixtures.h"
#include "TempPath.h"
#include "VexoraValues.h"
#include "WaitUntil.h"

namespace {

using TitledWindows = std::vector<std::pair<HWND, std::string>>;

BOOL CALLBACK AddVisibleWindowOfThisProcess(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window))
    {
        char title[128] = "";
        GetWindowTextA(window, title, sizeof(title));
        reinterpret_cast<TitledWindows*>(found)->emplace_back(window, title);
    }
    return TRUE;
}

// The process's visible top-level windows, each as its handle and title.
TitledWindows VisibleTopLevelWindows()
{
    TitledWindows windows;
    EnumWindows(AddVisibleWindowOfThisProcess, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Points of the window's area on the screen in the colour the stand-in decoder draws shown
// captions in (white); the picture's colours are never white.
int CaptionPointsShownIn(HWND window)
{
    RECT rc;
    GetWindowRect(window, &rc);
    HDC screen = GetDC(NULL);
    int found = 0;
    for (LONG y = rc.top + 2; y < rc.bottom; y += 4)
    {
        for (LONG x = rc.left + 2; x < rc.right; x += 8)
        {
            found += GetPixel(screen, x, y) == RGB(0xFF, 0xFF, 0xFF) ? 1 : 0;
        }
    }
    ReleaseDC(NULL, screen);
    return found;
}

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ChildWindowsOf(HWND window)
{
    int count = 0;
    EnumChildWindows(window, CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

bool IsWhite(const BYTE* bgr)
{
    return bgr[0] == 0xFF && bgr[1] == 0xFF && bgr[2] == 0xFF;
}

bool IsBlack(const BYTE* bgr)
{
    return bgr[0] == 0 && bgr[1] == 0 && bgr[2] == 0;
}

AM_LINE21_CCSTATE StateOf(VARIANT_BOOL on)
{
    return on != VARIANT_FALSE ? AM_L21_CCSTATE_On : AM_L21_CCSTATE_Off;
}

// While it lives, no Line 21 decoder can be made in the apartment, as on a machine without one.
class NoLine21Decoder : public StandInClassFactory
{
public:
    NoLine21Decoder() { StandIn(CLSID_Line21Decoder); }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** ppv) override
    {
        *ppv = NULL;
        return REGDB_E_CLASSNOTREG;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

class PlayCaptionTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterModules(); }

    void SetUp() override
    {
        ASSERT_TRUE(source.FileTypeRegistered());
        ASSERT_TRUE(source.Registered());
        // The platform reads the file's first bytes to choose its source.
        HANDLE handle = CreateFileW(file.Path().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, handle);
        DWORD written = 0;
        EXPECT_TRUE(
            WriteFile(handle, CaptionedSource::kFileMark, sizeof(CaptionedSource::kFileMark) - 1, &written, NULL));
        CloseHandle(handle);
        control = CreatePlayControl();
        ASSERT_TRUE(control);
        ASSERT_HRESULT_SUCCEEDED(control->put_VideoWindow(host.Handle()));
    }

    void TearDown() override
    {
        if (control)
        {
            control->Stop();
        }
        // Let go before the stand-ins leave the apartment.
        control.Reset();
    }

    // The picture, not the captions drawn beside it, fills the caller's window and moves on.
    void ExpectPicturePlays()
    {
        long width = 0;
        long height = 0;
        EXPECT_HRESULT_SUCCEEDED(control->get_VideoWidth(&width));
        EXPECT_HRESULT_SUCCEEDED(control->get_VideoHeight(&height));
        EXPECT_EQ(CaptionedSource::kPictureWidth, width);
        EXPECT_EQ(CaptionedSource::kPictureHeight, height);
        int first = -1;
        ASSERT_TRUE(
            WaitUntil([&] { return (first = AnimationWindow::StepShownBy(host.Window())) >= 0; }, kPlayWaitMs, true))
            << "the picture is not shown";
        EXPECT_TRUE(
            WaitUntil([&] { return AnimationWindow::StepShownBy(host.Window()) >= first + 3; }, kPlayWaitMs, true))
            << "the picture does not move on";
    }

    long Rendered()
    {
        long rendered = 0;
        EXPECT_HRESULT_SUCCEEDED(control->get_RenderedStreams(&rendered));
        return rendered;
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    // Long enough to outlast every test's run.
    CaptionedSource source{60};
    TempPath file{L"captioned.kovacc"};
    VideoHost host{300, 40, 320, 240};
    ComPtr<IVexoraPlayControl> control;
};

TEST_F(PlayCaptionTest, TheFlagReachesTheLine21DecoderBeforeAndWhilePlaying)
{
    Line21DecoderStandIn decoder;
    ASSERT_TRUE(decoder.Registered());
    // The same control opens the source again for the second case: the flag outlives a source.
    for (VARIANT_BOOL beforeOpen : {VARIANT_FALSE, VARIANT_TRUE})
    {
        SCOPED_TRACE(beforeOpen != VARIANT_FALSE ? "captions on before the open" : "captions off before the open");
        const VARIANT_BOOL whilePlaying = beforeOpen != VARIANT_FALSE ? VARIANT_FALSE : VARIANT_TRUE;
        ASSERT_EQ(S_OK, control->put_Captions(beforeOpen));
        ASSERT_EQ(S_OK, OpenSource(control.Get(), file.Path()));
        EXPECT_EQ(VexoraPlayVideoStream | VexoraPlayCaptionStream,
                  Rendered() & (VexoraPlayVideoStream | VexoraPlayCaptionStream));
        EXPECT_EQ(std::vector<AM_LINE21_CCSTATE>{StateOf(beforeOpen)}, decoder.StatesGiven());

        ASSERT_EQ(S_OK, control->Run());
        ASSERT_TRUE(WaitUntil([&] { return decoder.SamplesDecoded() >= 3; }, kPlayWaitMs, true));
        ExpectPicturePlays();
        EXPECT_EQ(S_OK, control->put_Captions(whilePlaying));
        VARIANT_BOOL shown = VARIANT_FALSE;
        EXPECT_EQ(S_OK, control->get_Captions(&shown));
        EXPECT_EQ(whilePlaying, shown);
        EXPECT_EQ(S_OK, control->put_Captions(beforeOpen));
        EXPECT_EQ((std::vector<AM_LINE21_CCSTATE>{StateOf(beforeOpen), StateOf(whilePlaying), StateOf(beforeOpen)}),
                  decoder.StatesGiven());
        EXPECT_EQ(3, PlayState(control.Get()));
        ASSERT_EQ(S_OK, control->Stop());
    }
}

// The captions are drawn over the picture inside the caller's window while they are on, not at
// all while they are off, and no window of their own ever stands on the screen.
TEST_F(PlayCaptionTest, CaptionsAreDrawnOnlyInTheCallersWindowAndOnlyWhenOn)
{
    Line21DecoderStandIn decoder;
    ASSERT_TRUE(decoder.Registered());
    ASSERT_EQ(S_OK, control->put_Captions(VARIANT_FALSE));
    ASSERT_EQ(S_OK, OpenSource(control.Get(), file.Path()));
    ASSERT_EQ(S_OK, control->Run());
    ASSERT_TRUE(WaitUntil([&] { return decoder.SamplesDecoded() >= 3; }, kPlayWaitMs, true));
    ExpectPicturePlays();
    const std::vector<std::pair<HWND, std::string>> onlyTheHost = {{host.Window(), "Video"}};
    for (VARIANT_BOOL on : {VARIANT_FALSE, VARIANT_TRUE, VARIANT_FALSE})
    {
        SCOPED_TRACE(on != VARIANT_FALSE ? "captions on" : "captions off");
        ASSERT_EQ(S_OK, control->put_Captions(on));
        // A few captions decoded in the new state, then what the screen shows.
        const long decoded = decoder.SamplesDecoded();
        ASSERT_TRUE(WaitUntil([&] { return decoder.SamplesDecoded() >= decoded + 3; }, kPlayWaitMs, true));
        if (on != VARIANT_FALSE)
        {
            EXPECT_TRUE(WaitUntil([&] { return CaptionPointsShownIn(host.Window()) > 0; }, kPlayWaitMs, true))
                << "the captions are not drawn in the caller's window";
        }
        else
        {
            EXPECT_EQ(0, CaptionPointsShownIn(host.Window()));
        }
        EXPECT_EQ(onlyTheHost, VisibleTopLevelWindows());
        ExpectPicturePlays();
    }
}

// Where the video renderer takes a second input once told to mix two streams, the captions are
// mixed into the picture there: the picture reaches its first input, the captions (white while
// on, black while off) its second, and they have no renderer and no window of their own.
TEST_F(PlayCaptionTest, CaptionsGoIntoThePicturesRendererWhereItTakesASecondInput)
{
    Line21DecoderStandIn decoder;
    ASSERT_TRUE(decoder.Registered());
    const struct
    {
        MixingRendererStandIn::Config config;
        const char* name;
    } renderers[] = {{MixingRendererStandIn::Config::Vmr7, "a VMR-7"},
                     {MixingRendererStandIn::Config::Vmr9, "a VMR-9"}};
    for (const auto& row : renderers)
    {
        SCOPED_TRACE(row.name);
        MixingRendererStandIn renderer(row.config);
        ASSERT_TRUE(renderer.Registered());
        ASSERT_EQ(S_OK, control->put_Captions(VARIANT_TRUE));
        ASSERT_EQ(S_OK, OpenSource(control.Get(), file.Path()));
        EXPECT_EQ(VexoraPlayVideoStream | VexoraPlayCaptionStream,
                  Rendered() & (VexoraPlayVideoStream | VexoraPlayCaptionStream));
        EXPECT_EQ(1u, renderer.RenderersMade()) << "not one renderer for the picture and the captions";
        ASSERT_EQ(2, renderer.Inputs());
        ASSERT_EQ(S_OK, control->Run());
        for (VARIANT_BOOL on : {VARIANT_TRUE, VARIANT_FALSE, VARIANT_TRUE})
        {
            SCOPED_TRACE(on != VARIANT_FALSE ? "captions on" : "captions off");
            ASSERT_EQ(S_OK, control->put_Captions(on));
            // Captions drawn in the new state reach the second input, beside the moving picture: both
            // inputs are waited for, as a busy machine may present either one later.
            const long captions = renderer.PresentedBy(1).pictures;
            const long pictures = renderer.PresentedBy(0).pictures;
            EXPECT_TRUE(WaitUntil(
                [&] {
                    const MixingRendererStandIn::Presented presented = renderer.PresentedBy(1);
                    return presented.pictures >= captions + 3 &&
                           (on != VARIANT_FALSE ? IsWhite(presented.firstPixel) : IsBlack(presented.firstPixel)) &&
                           renderer.PresentedBy(0).pictures >= pictures + 3;
                },
                kPlayWaitMs, true))
                << "the captions do not reach the renderer's second input beside the picture on its first";
            EXPECT_GE(renderer.PresentedBy(0).pictures, pictures + 3);
            EXPECT_LE(0, AnimationWindow::StepOfPixel(renderer.PresentedBy(0).firstPixel))
                << "the first input does not show the picture";
            EXPECT_EQ(0, ChildWindowsOf(host.Window()));
            EXPECT_EQ((TitledWindows{{host.Window(), "Video"}}), VisibleTopLevelWindows());
        }
        EXPECT_EQ(3, PlayState(control.Get()));
        ASSERT_EQ(S_OK, control->Stop());
    }
}

TEST_F(PlayCaptionTest, WithoutADecoderTheCaptionsStayUnrenderedAndThePicturePlays)
{
    NoLine21Decoder none;
    ASSERT_TRUE(none.Registered());
    ASSERT_EQ(S_OK, control->put_Captions(VARIANT_TRUE));
    ASSERT_EQ(S_OK, OpenSource(control.Get(), file.Path()));
    EXPECT_EQ(VexoraPlayVideoStream, Rendered() & (VexoraPlayVideoStream | VexoraPlayCaptionStream));

    ASSERT_EQ(S_OK, control->Run());
    ExpectPicturePlays();
    // The flag is still the control's to keep.
    EXPECT_EQ(S_OK, control->put_Captions(VARIANT_FALSE));
    VARIANT_BOOL shown = VARIANT_TRUE;
    EXPECT_EQ(S_OK, control->get_Captions(&shown));
    EXPECT_EQ(VARIANT_FALSE, shown);
}

} // namespace
