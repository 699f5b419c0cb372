// Every change the screen capture model makes is one bracket of the filter's ChangeSettings, and
// the bracket is closed on every path out: a put the filter refuses, a region edge whose failure
// is passed over, a region tool that fails, and an archive loaded value by value. The filter
// the model reaches is the real one behind a double that counts the brackets and refuses the
// puts a case asks it to refuse.
#include <functional>
#include <memory>
#include <vector>

#include "CArchive.h"
#include "CForwardingCapture.h"
#include "CForwardingTorvex.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CMemFile.h"
#include "CVxException.h"
#include "CaptureTestSupport.h"
#include "ModelTestSupport.h"
#include "PreviewHost.h"

namespace {

const RECT kTransactionRegion = {40, 40, 200, 160};

class CountingTorvex : public CForwardingTorvex
{
public:
    explicit CountingTorvex(ITorvex* pReal) : CForwardingTorvex(pReal) {}

    HRESULT STDMETHODCALLTYPE ChangeSettings(VARIANT_BOOL begin) override
    {
        if (begin != VARIANT_FALSE)
        {
            ++opened;
            ++depth;
        }
        else
        {
            ++closed;
            --depth;
            if (depth == 0 && Connected())
            {
                ++reconnects;
            }
        }
        deepest = depth > deepest ? depth : deepest;
        return Real()->ChangeSettings(begin);
    }
    HRESULT STDMETHODCALLTYPE put_WindowCaptureOption(WindowCaptureOptionConstants option) override
    {
        return FAILED(putFailure) ? putFailure : Real()->put_WindowCaptureOption(option);
    }
    HRESULT STDMETHODCALLTYPE put_CaptureSource(CaptureSourceConstants source) override
    {
        return FAILED(putFailure) ? putFailure : Real()->put_CaptureSource(source);
    }
    HRESULT STDMETHODCALLTYPE put_ShowCursor(VARIANT_BOOL show) override
    {
        return FAILED(putFailure) ? putFailure : Real()->put_ShowCursor(show);
    }
    HRESULT STDMETHODCALLTYPE put_CursorIcon(CursorIconConstants icon) override
    {
        return FAILED(putFailure) ? putFailure : Real()->put_CursorIcon(icon);
    }
    HRESULT STDMETHODCALLTYPE put_RegionLeft(long left) override
    {
        return FAILED(putFailure) ? putFailure : Real()->put_RegionLeft(left);
    }
    HRESULT STDMETHODCALLTYPE SelectRegionTool() override
    {
        return FAILED(toolFailure) ? toolFailure : Real()->SelectRegionTool();
    }

    void ClearCounts() { opened = closed = depth = deepest = reconnects = 0; }
    bool Connected()
    {
        VARIANT_BOOL connected = VARIANT_FALSE;
        return SUCCEEDED(Real()->get_ConnectionStatus(&connected)) && connected != VARIANT_FALSE;
    }

    int opened = 0;
    int closed = 0;
    int depth = 0;
    int deepest = 0;
    // Outermost brackets closed with the filter's pin connected: each one reconnects the pin.
    int reconnects = 0;
    HRESULT putFailure = S_OK;
    HRESULT toolFailure = S_OK;
};

// A real capture control whose screen capture filter is seen through the counting double.
class CountedFilterCapture : public CForwardingCapture
{
public:
    explicit CountedFilterCapture(IVexoraCapture* pReal) : CForwardingCapture(pReal) {}

    HRESULT STDMETHODCALLTYPE get_VideoSource(LONG index, IUnknown** ppSource) override
    {
        RefPtr<IUnknown> source;
        HRESULT hr = Real()->get_VideoSource(index, source.Receive());
        if (FAILED(hr) || !source)
        {
            *ppSource = source.Detach();
            return hr;
        }
        RefPtr<ITorvex> torvex;
        if (FAILED(source->QueryInterface(IID_ITorvex, reinterpret_cast<void**>(torvex.Receive()))))
        {
            *ppSource = source.Detach();
            return hr;
        }
        if (!counting)
        {
            counting.reset(new CountingTorvex(torvex.Get()));
        }
        return counting->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppSource));
    }

    std::unique_ptr<CountingTorvex> counting;
};

class ScreenCaptureTransactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        RefPtr<IVexoraCapture> real;
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                                  reinterpret_cast<void**>(real.Receive())));
        capture.reset(new CountedFilterCapture(real.Get()));
        model.reset(new SourceModelHolder(services, kTransactionRegion, capture.get()));
        ASSERT_TRUE(capture->counting) << "the model did not reach the filter through the control";
        screen = (*model)->GetScreenCaptureModel();
    }
    void TearDown() override
    {
        screen.Reset();
        model.reset();
        if (capture->counting)
        {
            EXPECT_EQ(capture->counting->References(), 0) << "the model gave back every filter reference";
        }
        EXPECT_EQ(capture->References(), 0);
        capture.reset();
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    std::unique_ptr<CountedFilterCapture> capture;
    std::unique_ptr<SourceModelHolder> model;
    RefPtr<CKeldraSourceScreenCaptureModel> screen;
};

std::vector<BYTE> StoreScreen(CKeldraSourceScreenCaptureModel& screen)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    screen.Serialize(ar);
    ar.Close();
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

} // namespace

TEST_F(ScreenCaptureTransactionTest, EveryBracketIsClosedOnEveryPath)
{
    std::vector<BYTE> archive = StoreScreen(*screen);
    CKeldraSourceScreenCaptureModel& s = *screen;
    const struct
    {
        const char* name;
        std::function<void()> change;
        HRESULT putFailure;
        HRESULT toolFailure;
        bool throws;
        // A value the model refuses itself reaches no filter.
        bool bracketed = true;
    } cases[] = {
        {"window option", [&] { s.SetWindowCaptureOption(1); }, S_OK, S_OK, false},
        {"window option refused", [&] { s.SetWindowCaptureOption(0); }, E_FAIL, S_OK, true},
        {"cursor option", [&] { s.SetCursorOption(CKeldraSourceScreenCaptureModel::NoCursor); }, S_OK, S_OK, false},
        {"cursor option refused", [&] { s.SetCursorOption(CKeldraSourceScreenCaptureModel::ActualCursor); }, E_FAIL,
         S_OK, true},
        {"cursor option out of range", [&] { s.SetCursorOption(3); }, S_OK, S_OK, true, false},
        // A region edge the filter refuses stays where it is, without an exception.
        {"region",
         [&] {
             s.SetRegion({10, 20, 110, 120});
         },
         S_OK, S_OK, false},
        {"region edge refused", [&] { s.SetRegionLeft(30); }, E_FAIL, S_OK, false},
        {"entire screen", [&] { s.SelectEntireScreenSource(); }, S_OK, S_OK, false},
        {"entire screen refused", [&] { s.SelectEntireScreenSource(); }, E_FAIL, S_OK, true},
        {"desktop area refused", [&] { s.SelectDesktopAreaSource(); }, E_FAIL, S_OK, true},
        {"region tool failed", [&] { s.SelectDesktopAreaSource(); }, S_OK, E_FAIL, true},
        {"archive loaded",
         [&] {
             CMemFile file(archive.data(), static_cast<UINT>(archive.size()));
             CArchive ar(&file, CArchive::load);
             s.Serialize(ar);
             ar.Close();
         },
         S_OK, S_OK, false},
        {"archive refused",
         [&] {
             CMemFile file(archive.data(), static_cast<UINT>(archive.size()));
             CArchive ar(&file, CArchive::load);
             s.Serialize(ar);
             ar.Close();
         },
         E_FAIL, S_OK, true},
    };
    CountingTorvex& torvex = *capture->counting;
    for (const auto& c : cases)
    {
        torvex.ClearCounts();
        torvex.putFailure = c.putFailure;
        torvex.toolFailure = c.toolFailure;
        bool threw = false;
        try
        {
            c.change();
        }
        catch (const CVxException&)
        {
            threw = true;
        }
        torvex.putFailure = S_OK;
        torvex.toolFailure = S_OK;
        EXPECT_EQ(c.throws, threw) << c.name;
        EXPECT_EQ(torvex.opened, torvex.closed) << c.name;
        EXPECT_EQ(torvex.depth, 0) << c.name;
        EXPECT_EQ(c.bracketed, torvex.opened > 0) << c.name;
    }
}

TEST_F(ScreenCaptureTransactionTest, TheRegionToolRunsInsideOneBracket)
{
    CountingTorvex& torvex = *capture->counting;
    torvex.ClearCounts();
    {
        RegionToolCanceller canceller(torvex.Real());
        screen->SelectDesktopAreaSource();
        EXPECT_TRUE(canceller.Cancelled());
    }
    EXPECT_EQ(torvex.opened, torvex.closed);
    EXPECT_EQ(torvex.depth, 0);
    // The tool's bracket holds the four region edges that follow it.
    EXPECT_EQ(torvex.deepest, 2);
    EXPECT_EQ(torvex.opened, 5);
}

// With the preview on, the filter's pin is connected and every applied bracket reconnects it and
// restarts the preview graph. The rounded area is put back value by value through the setters,
// but as one batch: one reconnection, after which the preview runs with the area as it was.
TEST_F(ScreenCaptureTransactionTest, RestoringTheRoundedAreaWithThePreviewOnReconnectsOnce)
{
    const RECT unrounded = {40, 40, 203, 161};
    AnimationWindow animation(unrounded.left, unrounded.top, unrounded.right - unrounded.left,
                              unrounded.bottom - unrounded.top);
    PreviewHost host;
    ASSERT_NE(host.Window(), static_cast<HWND>(NULL));
    screen->SetRegion(unrounded);
    RefPtr<CKeldraSourcePreviewModel> preview = (*model)->GetPreviewModel();
    preview->StartPreview();
    ASSERT_TRUE(preview->IsPreviewRunning());
    ASSERT_TRUE(host.ShowsTheAnimationMoving()) << "the preview shows nothing";
    CountingTorvex& torvex = *capture->counting;
    ASSERT_TRUE(torvex.Connected());

    (*model)->RoundCaptureArea();
    EXPECT_EQ(screen->GetCaptureWidth(), 160);
    EXPECT_EQ(screen->GetCaptureHeight(), 120);

    torvex.ClearCounts();
    (*model)->RestoreCaptureArea();
    EXPECT_EQ(screen->GetCaptureWidth(), 163);
    EXPECT_EQ(screen->GetCaptureHeight(), 121);
    EXPECT_EQ(torvex.opened, torvex.closed);
    EXPECT_EQ(torvex.depth, 0);
    EXPECT_EQ(torvex.reconnects, 1) << "the restore reconnected the pin per value";
    EXPECT_TRUE(torvex.Connected());
    EXPECT_TRUE(preview->IsPreviewRunning());
    EXPECT_TRUE(host.ShowsTheAnimationMoving()) << "the preview did not come back after the restore";
    preview->StopPreview();
}
