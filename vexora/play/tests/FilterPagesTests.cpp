// The property dialogs by kind over a real graph: the toolkit's AVI source reading a recording
// with KSCR video and speech-coded sound, the screen decoder and the speech decoder behind it.
// Kinds 5 and 6 find the two decoders and show their pages in the toolkit's frame, closed by the
// dialog driver; the source has no pages and no MPEG splitter is found. A page's change confirmed
// with OK reaches its filter. The play control opening the same recording renders both streams
// through the graph's own connection logic and shows the same decoders' pages by kind.
#include <gtest/gtest.h>

#include <string>

#include "AboutResource.h"
#include "CAviSourceFilter.h"
#include "CTestGraph.h"
#include "DialogDriver.h"
#include "FilterPages.h"
#include "PlayTestSupport.h"
#include "Ulvade.h"
#include "VexoraCapture.h"
#include "VexoraValues.h"

namespace {

// {E2B7DC46-38C5-11D5-91F6-00104BDB8FF9}: the screen decoder.
const CLSID kScreenDecoder = {0xE2B7DC46, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
// {E2B7DB79-38C5-11D5-91F6-00104BDB8FF9}: the speech decoder.
const CLSID kSpeechDecoder = {0xE2B7DB79, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
const char kFrameCaption[] = "Properties";
// The speech encoder page's quality choice.
const int kQualityCombo = 1007;

ComPtr<IBaseFilter> CreateFilter(REFCLSID clsid)
{
    ComPtr<IBaseFilter> filter;
    EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                              reinterpret_cast<void**>(filter.Receive())));
    return filter;
}

// The name a filter's About page shows: the one the filter gives itself.
std::string NameOf(IBaseFilter* filter)
{
    ComPtr<IKMAVBase> base;
    BSTR name = NULL;
    if (FAILED(filter->QueryInterface(IID_IKMAVBase, reinterpret_cast<void**>(base.Receive()))) ||
        FAILED(base->GetFilterName(&name)) || name == NULL)
    {
        return std::string();
    }
    char text[260] = {};
    WideCharToMultiByte(CP_ACP, 0, name, -1, text, sizeof(text) - 1, NULL, NULL);
    SysFreeString(name);
    return text;
}

class FilterPagesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_com = new ComApartment(COINIT_APARTMENTTHREADED);
        s_recording = new TempPath(L"play_pages.avi");
        RecordKscrWithSpeech(s_recording->Path());
    }
    static void TearDownTestSuite()
    {
        delete s_recording;
        delete s_com;
    }

    void SetUp() override
    {
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_HRESULT_SUCCEEDED(MakeFilter(CAviSourceFilter::CreateInstance, source));
        ASSERT_HRESULT_SUCCEEDED(source->Load(s_recording->Path().c_str(), NULL));
        screenDecoder = CreateFilter(kScreenDecoder);
        speechDecoder = CreateFilter(kSpeechDecoder);
        ASSERT_TRUE(screenDecoder && speechDecoder);
        ASSERT_HRESULT_SUCCEEDED(graph.Add(source.Get(), L"Source"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(screenDecoder.Get(), L"Screen decoder"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(speechDecoder.Get(), L"Speech decoder"));
        // The source offers the video pin first, then the sound.
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), screenDecoder.Get()));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source.Get(), speechDecoder.Get()));
    }

    static ComApartment* s_com;
    static TempPath* s_recording;
    ComPtr<CAviSourceFilter> source;
    ComPtr<IBaseFilter> screenDecoder;
    ComPtr<IBaseFilter> speechDecoder;
    CTestGraph graph;
};

ComApartment* FilterPagesTest::s_com = NULL;
TempPath* FilterPagesTest::s_recording = NULL;

} // namespace

TEST_F(FilterPagesTest, KindsFindTheDecodersOfTheGraphAndNoSplitter)
{
    struct Case
    {
        long kind;
        IBaseFilter* expected;
    };
    const Case cases[] = {{VexoraVideoDecompressorDialog, screenDecoder.Get()},
                          {VexoraAudioDecompressorDialog, speechDecoder.Get()}};
    for (const Case& c : cases)
    {
        ComPtr<IBaseFilter> found;
        EXPECT_HRESULT_SUCCEEDED(FindFilterOfKind(graph.Graph(), c.kind, found.Receive())) << c.kind;
        EXPECT_EQ(found.Get(), c.expected) << c.kind;
        BOOL has = FALSE;
        EXPECT_HRESULT_SUCCEEDED(HasPagesOfKind(graph.Graph(), c.kind, &has)) << c.kind;
        EXPECT_TRUE(has) << c.kind;
    }

    ComPtr<IBaseFilter> none;
    EXPECT_EQ(FindFilterOfKind(graph.Graph(), VexoraMpegSplitterDialog, none.Receive()), VFW_E_NOT_FOUND);
    EXPECT_FALSE(none);
    BOOL has = TRUE;
    EXPECT_EQ(HasPagesOfKind(graph.Graph(), VexoraMpegSplitterDialog, &has), VFW_E_NOT_FOUND);
    EXPECT_FALSE(has);
    EXPECT_EQ(FindFilterOfKind(graph.Graph(), 4, none.Receive()), E_INVALIDARG);

    // The source names no pages: nothing is shown for it.
    IBaseFilter* sourceFilter = source.Get();
    EXPECT_FALSE(HasFilterPages(sourceFilter));
    EXPECT_EQ(ShowFilterPages(sourceFilter, NULL), S_FALSE);
}

TEST_F(FilterPagesTest, DecoderPagesShowInTheToolkitFrame)
{
    struct Case
    {
        long kind;
        IBaseFilter* filter;
    };
    const Case cases[] = {{VexoraVideoDecompressorDialog, screenDecoder.Get()},
                          {VexoraAudioDecompressorDialog, speechDecoder.Get()}};
    for (const Case& c : cases)
    {
        const std::string expected = NameOf(c.filter);
        EXPECT_FALSE(expected.empty()) << c.kind;
        std::string shown;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                shown = w.Text(IDC_ABOUT_PRODUCT);
                w.PostClick(IDOK);
            },
            kFrameCaption);
        driver.Start();
        const HRESULT hr = ShowPagesOfKind(graph.Graph(), c.kind, NULL);
        EXPECT_EQ(driver.Finish(), "") << c.kind;
        EXPECT_EQ(hr, S_OK) << c.kind;
        // The page shown is the one of this filter, naming it.
        EXPECT_EQ(shown, expected) << c.kind;
    }
}

TEST_F(FilterPagesTest, ChangeConfirmedWithOkReachesTheFilter)
{
    ComPtr<IBaseFilter> encoder = CreateFilter(CLSID_QelEncoder);
    ASSERT_TRUE(encoder);
    ComPtr<IQelEncoderDisp> settings;
    ASSERT_HRESULT_SUCCEEDED(encoder.As(IID_IQelEncoderDisp, settings));
    long before = 0;
    ASSERT_HRESULT_SUCCEEDED(settings->get_Quantizer(&before));
    // Another quality than the current one (the list's first entry is quantizer 1).
    const int choice = before == 1 ? 1 : 0;

    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            HWND combo = w.Item(kQualityCombo);
            SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
            SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(kQualityCombo, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(combo));
            w.PostClick(IDOK);
        },
        kFrameCaption);
    driver.Start();
    const HRESULT hr = ShowFilterPages(encoder.Get(), NULL);
    EXPECT_EQ(driver.Finish(), "");
    EXPECT_EQ(hr, S_OK);
    long after = 0;
    ASSERT_HRESULT_SUCCEEDED(settings->get_Quantizer(&after));
    EXPECT_EQ(after, choice + 1);
    EXPECT_HRESULT_SUCCEEDED(settings->put_Quantizer(before));
}

TEST_F(FilterPagesTest, PlayControlFindsTheDecodersByTheirRegisteredTypesAndShowsTheirPages)
{
    ComPtr<IVexoraPlayControl> control;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraPlay, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraPlayControl,
                                              reinterpret_cast<void**>(control.Receive())));
    BSTR source = SysAllocString(s_recording->Path().c_str());
    const HRESULT opened = control->put_Source(source);
    SysFreeString(source);
    ASSERT_HRESULT_SUCCEEDED(opened);
    // Bit 0 the sound, bit 1 the picture: no decoder was put in the graph by hand.
    long rendered = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_RenderedStreams(&rendered));
    EXPECT_EQ(rendered, VexoraPlayAudioStream | VexoraPlayVideoStream);
    long unrendered = -1;
    ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedStreams(&unrendered));
    EXPECT_EQ(unrendered, 0);

    struct Case
    {
        long kind;
        IBaseFilter* sameClass;
    };
    const Case cases[] = {{VexoraVideoDecompressorDialog, screenDecoder.Get()},
                          {VexoraAudioDecompressorDialog, speechDecoder.Get()}};
    for (const Case& c : cases)
    {
        VARIANT_BOOL has = VARIANT_FALSE;
        EXPECT_HRESULT_SUCCEEDED(control->HasPropertyDialog(c.kind, &has)) << c.kind;
        EXPECT_EQ(has, VARIANT_TRUE) << c.kind;
        const std::string expected = NameOf(c.sameClass);
        EXPECT_FALSE(expected.empty()) << c.kind;
        std::string shown;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                shown = w.Text(IDC_ABOUT_PRODUCT);
                w.PostClick(IDOK);
            },
            kFrameCaption);
        driver.Start();
        const HRESULT hr = control->ShowPropertyDialog(c.kind, 0);
        EXPECT_EQ(driver.Finish(), "") << c.kind;
        EXPECT_EQ(hr, S_OK) << c.kind;
        EXPECT_EQ(shown, expected) << c.kind;
    }

    // No MPEG splitter in this graph: no pages of that kind.
    VARIANT_BOOL has = VARIANT_TRUE;
    EXPECT_HRESULT_SUCCEEDED(control->HasPropertyDialog(VexoraMpegSplitterDialog, &has));
    EXPECT_EQ(has, VARIANT_FALSE);
}
