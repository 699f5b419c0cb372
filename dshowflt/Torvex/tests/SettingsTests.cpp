// The filter object and its settings: creation, interfaces, the ITorvex setters and the four
// stored forms (memory block, INI section, registry key, persistent stream).
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <climits>
#include <functional>
#include <string>

#include "ScrCapAttributes.h"
#include "TorvexTestSupport.h"

namespace {

// Drives a live capture filter through COM and checks that settings set, stored and loaded come
// back as expected. The fixture holds the ITorvex pointer of the capture pin and the filter's
// common interface; tests set values through the first, write or read a stored form, and compare
// through getters. Because a second filter cannot be created while one exists, references have to
// go before a new one is made. The filter also writes its settings to the registry when released,
// so a test that needs defaults releases it, resets the stored settings and then recreates it.
// Small helpers turn settings into raw 32-bit fields, INI text, registry values and streams.
const int kScreenW = GetSystemMetrics(SM_CXSCREEN);
// Both sizes are read once, during static initialisation, and serve as the expected default region
// and full-screen source size. A display mode change while the tests run would make these
// expectations stale.
const int kScreenH = GetSystemMetrics(SM_CYSCREEN);

// Adds the IKMMCommon pointer to the base fixture. It is one more reference on the same filter, so
// every path that lets the filter go has to drop it too; otherwise the object stays alive and
// blocks the creation of the next one.
class TorvexFilter : public TorvexTest
{
protected:
    void SetUp() override
    {
        TorvexTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be tested here before m_filter is used.
        if (HasFatalFailure())
            return;
        ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_IKMMCommon, m_common));
    }

    // Drops m_common before the base fixture releases its own references, so that the filter can
    // really be destroyed here. Tests call this in mid-course and TearDown calls it again, so it
    // has to work when the pointers are already empty.
    void ReleaseFilter()
    {
        m_common.Reset();
        TorvexTest::ReleaseFilter();
    }

    // Releases through this class first, because the base TearDown knows nothing of m_common.
    void TearDown() override
    {
        ReleaseFilter();
        TorvexTest::TearDown();
    }

    // Replaces the filter by a new one. The old one must be gone first, and m_common is queried
    // again because the previous pointer belonged to the old object. The new filter reads the
    // registry as it stands at that moment, so anything stored beforehand with StoreDword is
    // picked up here.
    void Recreate()
    {
        ReleaseFilter();
        TorvexTest::Recreate();
        if (HasFatalFailure())
            return;
        ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_IKMMCommon, m_common));
    }

    // The start value 0 lies below the lowest rate the filter keeps, 0.1, so a getter that wrote
    // nothing would show up as a wrong rate in the caller's comparison.
    float Rate()
    {
        float rate = 0;
        m_torvex->get_CaptureFrameRate(&rate);
        return rate;
    }

    // Collects the four edges, which the interface offers only one at a time. They are relative to
    // the origin of the capture source: a 200 by 100 window without a narrowed region gives (0, 0,
    // 200, 100).
    RECT Region()
    {
        RECT rc = {};
        m_torvex->get_RegionLeft(&rc.left);
        m_torvex->get_RegionTop(&rc.top);
        m_torvex->get_RegionRight(&rc.right);
        m_torvex->get_RegionBottom(&rc.bottom);
        return rc;
    }

    ComPtr<IKMMCommon> m_common;
};

// Compares edge by edge with non-fatal checks, so one failure reports all the edges that differ.
// The arguments follow the order of RECT: left, top, right, bottom.
void ExpectRect(const RECT& rc, LONG l, LONG t, LONG r, LONG b)
{
    EXPECT_EQ(l, rc.left);
    EXPECT_EQ(t, rc.top);
    EXPECT_EQ(r, rc.right);
    EXPECT_EQ(b, rc.bottom);
}

// A setting read through its getter.
template <class T>
T Read(ITorvex* pTorvex, HRESULT (STDMETHODCALLTYPE ITorvex::*get)(T*))
{
    // T() gives zero for numbers and enumerations, so a failing getter yields a defined value
    // beside the reported failure. The check asks for S_OK exactly, since S_FALSE, which also
    // counts as success, is what several getters answer when they write nothing.
    T value = T();
    EXPECT_EQ(S_OK, (pTorvex->*get)(&value));
    return value;
}

// One 32-bit field of a stored form: its name, where it lies and the value it must hold.
struct StoredField
{
    const char* name;
    // Counted in bytes from the pointer given to ExpectFields. For the persistent stream that
    // pointer lies behind the leading text, so the offset is the one within the record and not
    // within the stream.
    size_t offset;
    // Compared as raw bits. Flags are therefore given as 0 or 1, and a rate has to pass through
    // FloatField first.
    DWORD value;
};

// Gives the bit pattern of a float and not its converted value: 12.5f becomes 0x41480000, where a
// cast would give 12. memcpy does this without breaking the aliasing rules.
DWORD FloatField(float f)
{
    DWORD d;
    memcpy(&d, &f, sizeof d);
    return d;
}

// Reads each field with memcpy, so pStored needs no alignment. The length of the buffer is not
// known here; callers make sure beforehand that it covers the highest offset plus four bytes. A
// mismatch is reported with the field's name and the loop goes on.
void ExpectFields(const BYTE* pStored, const std::vector<StoredField>& fields)
{
    for (const StoredField& field : fields)
    {
        DWORD value;
        memcpy(&value, pStored + field.offset, sizeof value);
        EXPECT_EQ(field.value, value) << field.name;
    }
}

// Every setting of the stored forms away from its default (the region set apart).
void SetEveryOption(ITorvex* pTorvex)
{
    // A fresh filter reports 7. The value 5 differs from it but still contains bit 1, which the
    // setter accepts as known, as the row with 9 (8 + 1) in the setter table shows; 8 alone is
    // refused.
    EXPECT_EQ(S_OK, pTorvex->put_NotifyCallback(5));
    EXPECT_EQ(S_OK, pTorvex->put_EnableRegion(VARIANT_TRUE));
    EXPECT_EQ(S_OK, pTorvex->put_ShowCursor(VARIANT_FALSE));
    EXPECT_EQ(S_OK, pTorvex->put_ShowPanWindow(VARIANT_FALSE));
    EXPECT_EQ(S_OK, pTorvex->put_ShowCrossLines(VARIANT_FALSE));
    EXPECT_EQ(S_OK, pTorvex->put_ShowXYPosInfo(VARIANT_FALSE));
    EXPECT_EQ(S_OK, pTorvex->put_ShowWHInfo(VARIANT_FALSE));
    EXPECT_EQ(S_OK, pTorvex->put_TrackWindow(VARIANT_TRUE));
    EXPECT_EQ(S_OK, pTorvex->put_FillColor(0x00123456));
    // 12.5 lies within the range 0.1 to 30, so it is not clamped, and it has an exact binary form,
    // which lets the tests compare the stored bits through FloatField.
    EXPECT_EQ(S_OK, pTorvex->put_CaptureFrameRate(12.5f));
    EXPECT_EQ(S_OK, pTorvex->put_CursorIcon(CURSOR_CROSS));
    EXPECT_EQ(S_OK, pTorvex->put_OnSourceClose(CLOSE_FILL_COLOR));
    EXPECT_EQ(S_OK, pTorvex->put_OnSourceMinimize(MINIMIZE_PAUSE_CAPTURING));
    EXPECT_EQ(S_OK, pTorvex->put_OnSourceAreaChange(AREACHANGE_FILL_UNCOVERED_AREA));
    EXPECT_EQ(S_OK, pTorvex->put_WindowCaptureOption(CAPTUREOPTION_ALL_WINDOW));
}

// The counterpart of SetEveryOption: both lists have to name the same settings with the same
// values. A setting added to one belongs in the other and in the field tables of the memory block
// and stream tests. Region edges and capture source are left to the tests, since the stored forms
// treat them differently.
void ExpectEveryOption(ITorvex* pTorvex)
{
    EXPECT_EQ(5, Read(pTorvex, &ITorvex::get_NotifyCallback));
    EXPECT_EQ(VARIANT_TRUE, Read(pTorvex, &ITorvex::get_EnableRegion));
    EXPECT_EQ(VARIANT_FALSE, Read(pTorvex, &ITorvex::get_ShowCursor));
    EXPECT_EQ(VARIANT_FALSE, Read(pTorvex, &ITorvex::get_ShowPanWindow));
    EXPECT_EQ(VARIANT_FALSE, Read(pTorvex, &ITorvex::get_ShowCrossLines));
    EXPECT_EQ(VARIANT_FALSE, Read(pTorvex, &ITorvex::get_ShowXYPosInfo));
    EXPECT_EQ(VARIANT_FALSE, Read(pTorvex, &ITorvex::get_ShowWHInfo));
    EXPECT_EQ(VARIANT_TRUE, Read(pTorvex, &ITorvex::get_TrackWindow));
    EXPECT_EQ(0x00123456, Read(pTorvex, &ITorvex::get_FillColor));
    EXPECT_FLOAT_EQ(12.5f, Read(pTorvex, &ITorvex::get_CaptureFrameRate));
    EXPECT_EQ(CURSOR_CROSS, Read(pTorvex, &ITorvex::get_CursorIcon));
    EXPECT_EQ(CLOSE_FILL_COLOR, Read(pTorvex, &ITorvex::get_OnSourceClose));
    EXPECT_EQ(MINIMIZE_PAUSE_CAPTURING, Read(pTorvex, &ITorvex::get_OnSourceMinimize));
    EXPECT_EQ(AREACHANGE_FILL_UNCOVERED_AREA, Read(pTorvex, &ITorvex::get_OnSourceAreaChange));
    EXPECT_EQ(CAPTUREOPTION_ALL_WINDOW, Read(pTorvex, &ITorvex::get_WindowCaptureOption));
}

} // namespace

// Creation fails while the fixture's filter exists and works once its last reference is gone. The
// new filter is held by a local pointer, which is released when the test body ends and so before
// TearDown runs.
TEST_F(TorvexFilter, OnlyOneFilterPerProcessUntilTheFirstIsReleased)
{
    ComPtr<IBaseFilter> second;
    EXPECT_EQ(E_FAIL, CreateTorvex(second.Receive()));
    EXPECT_FALSE(second);
    ReleaseFilter();
    ASSERT_HRESULT_SUCCEEDED(CreateTorvex(second.Receive()));
}

// Pins down which object answers for which interface: ITorvex is reached through the capture pin,
// IKMMCommon and IDispatch through the filter.
TEST_F(TorvexFilter, SettingsInterfaceBelongsToThePinAndDispatchToTheCommonInterface)
{
    const ComPtr<IPin> pin = CapturePin(m_filter.Get());
    ASSERT_TRUE(pin);
    ComPtr<ITorvex> fromPin;
    ASSERT_HRESULT_SUCCEEDED(pin.As(IID_ITorvex, fromPin));
    // Comparing raw pointers shows that the pointer the fixture uses is the very interface the pin
    // hands out, and not a second object with the same settings.
    EXPECT_EQ(fromPin.Get(), m_torvex.Get());
    // The pin's ITorvex does not lead back to the filter's interfaces.
    ComPtr<IKMMCommon> commonFromPin;
    EXPECT_EQ(E_NOINTERFACE, fromPin.As(IID_IKMMCommon, commonFromPin));

    ComPtr<IDispatch> dispatch;
    ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_IDispatch, dispatch));
    // Equal addresses mean that the filter's IDispatch is the dispatch part of IKMMCommon. A
    // late-bound caller of the filter therefore reaches the common interface and not ITorvex.
    EXPECT_EQ(static_cast<void*>(dispatch.Get()), static_cast<void*>(m_common.Get()));

    BSTR name = NULL;
    ASSERT_HRESULT_SUCCEEDED(m_common->get_FilterName(&name));
    EXPECT_STREQ(L"Kova Screen Capture Filter", name);
    // The getter hands over a newly owned string, which the caller has to free.
    SysFreeString(name);
    LONG width = 0;
    EXPECT_EQ(S_OK, m_common->get_OutWidth(0, &width));
    // width started at 0, so the -1 was written by the call; the call reports success with this
    // value rather than an error, unlike get_InWidth below.
    EXPECT_EQ(-1, width);
    EXPECT_EQ(E_UNEXPECTED, m_common->get_InWidth(0, &width));

    // ITorvex through IDispatch: the embedded type library describes it.
    DISPID dispid = 0;
    // GetIDsOfNames takes an array of non-const strings although the names are only looked up,
    // hence the cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"CaptureFrameRate")};
    ASSERT_HRESULT_SUCCEEDED(m_torvex->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid));
    // The number is part of the interface as late-bound callers see it. Renumbering the members in
    // the type library would break callers that have stored it.
    EXPECT_EQ(3, dispid);
}

TEST_F(TorvexFilter, PagesAreThePropertyPageThenTheAboutPage)
{
    ComPtr<ISpecifyPropertyPages> propertyPages;
    ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_ISpecifyPropertyPages, propertyPages));
    CAUUID pages = {};
    ASSERT_EQ(S_OK, propertyPages->GetPages(&pages));
    // Fatal, because the two elements are read below.
    ASSERT_EQ(2u, pages.cElems);
    // The two class identifiers differ only in the last digit of their first group, 1 for the
    // property page and 3 for the about page, so the order of the array can be told only by
    // comparing both.
    const CLSID page = {0xE2B7DBE1, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
    const CLSID about = {0xE2B7DBE3, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
    EXPECT_TRUE(IsEqualGUID(page, pages.pElems[0]));
    EXPECT_TRUE(IsEqualGUID(about, pages.pElems[1]));
    // The array is allocated by GetPages and belongs to the caller, who frees it with the COM task
    // allocator.
    CoTaskMemFree(pages.pElems);
    EXPECT_EQ(E_FAIL, propertyPages->GetPages(NULL));
}

TEST_F(TorvexFilter, WithoutStoredSettingsCapturesTheFullScreenAtTenFramesWithTheActualCursor)
{
    // The variables start with values other than the expected defaults, so a getter that leaves
    // its argument alone cannot pass by accident.
    CaptureSourceConstants source = CAPTURE_SELECTEDWINDOW;
    CursorIconConstants cursor = CURSOR_ARROW;
    VARIANT_BOOL show = VARIANT_FALSE;
    long notify = 0;
    EXPECT_EQ(S_OK, m_torvex->get_CaptureSource(&source));
    EXPECT_EQ(CAPTURE_FULLSCREEN, source);
    EXPECT_EQ(10.0f, Rate());
    m_torvex->get_CursorIcon(&cursor);
    EXPECT_EQ(CURSOR_ACTUAL, cursor);
    m_torvex->get_ShowCursor(&show);
    EXPECT_EQ(VARIANT_TRUE, show);
    m_torvex->get_NotifyCallback(&notify);
    EXPECT_EQ(7, notify);
    // Right and bottom equal the width and height of the screen, so these two edges are exclusive:
    // they name the first column and row outside the region.
    ExpectRect(Region(), 0, 0, kScreenW, kScreenH);
}

// Each row: a setter call, its expected result, and what a getter reads afterwards.
struct SetterCase
{
    // Shown through SCOPED_TRACE when a row fails, which is how a failure in the shared loop is
    // matched to its row.
    const char* name;
    std::function<HRESULT(ITorvex*)> put;
    HRESULT expected;
    // Runs after the setter on the same filter, also when the setter refused the value; that is
    // how a row proves that the old setting was kept.
    std::function<void(ITorvex*)> check;
};

// Runs a table of setter calls on a single filter. Rates outside the range are accepted and moved
// to the nearest limit, so 45 reads back as 30 and -5 as 0.1, while the invalid values of the
// other settings are refused with an error.
TEST_F(TorvexFilter, SettersClampTheRateAndRefuseInvalidValuesKeepingTheSetting)
{
    // Each of these helpers returns a check for a table row. The wanted value is captured by copy,
    // because the inner lambda is called long after the outer one has returned.
    auto rateIs = [](float want) {
        return [want](ITorvex* t) {
            float rate = 0;
            t->get_CaptureFrameRate(&rate);
            EXPECT_FLOAT_EQ(want, rate);
        };
    };
    auto longIs = [](HRESULT (STDMETHODCALLTYPE ITorvex::*get)(long*), long want) {
        return [get, want](ITorvex* t) {
            // A value no row expects, so an untouched variable is noticed.
            long v = -12345;
            EXPECT_EQ(S_OK, (t->*get)(&v));
            EXPECT_EQ(want, v);
        };
    };
    auto flagIs = [](HRESULT (STDMETHODCALLTYPE ITorvex::*get)(VARIANT_BOOL*), VARIANT_BOOL want) {
        return [get, want](ITorvex* t) {
            // Neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the getter must have written one
            // of them for the check to pass.
            VARIANT_BOOL v = 7;
            EXPECT_EQ(S_OK, (t->*get)(&v));
            EXPECT_EQ(want, v);
        };
    };
    // For rows where only the returned HRESULT is checked.
    auto nothing = [](ITorvex*) {};
    // The order of the rows matters, since all act on one filter. The left edge is set to -20, and
    // the next row, which tries the screen width as left edge, expects -20 to be still there. The
    // right edge may equal the source width but not exceed it, and must lie beyond the left one,
    // so 0 is refused while left is 0. A flag set to 1 reads back as off, because VARIANT_TRUE is
    // -1.
    const SetterCase cases[] = {
        {"rate below range", [](ITorvex* t) { return t->put_CaptureFrameRate(0.05f); }, S_OK, rateIs(0.1f)},
        {"rate above range", [](ITorvex* t) { return t->put_CaptureFrameRate(45.0f); }, S_OK, rateIs(30.0f)},
        {"rate at lower limit", [](ITorvex* t) { return t->put_CaptureFrameRate(0.1f); }, S_OK, rateIs(0.1f)},
        {"rate zero", [](ITorvex* t) { return t->put_CaptureFrameRate(0.0f); }, S_OK, rateIs(0.1f)},
        {"rate negative", [](ITorvex* t) { return t->put_CaptureFrameRate(-5.0f); }, S_OK, rateIs(0.1f)},
        {"rate NaN", [](ITorvex* t) { return t->put_CaptureFrameRate(nanf("")); }, S_OK, rateIs(0.1f)},
        {"rate in range", [](ITorvex* t) { return t->put_CaptureFrameRate(15.0f); }, S_OK, rateIs(15.0f)},
        {"notify without known bits", [](ITorvex* t) { return t->put_NotifyCallback(8); }, E_INVALIDARG,
         longIs(&ITorvex::get_NotifyCallback, 7)},
        {"notify with other bits", [](ITorvex* t) { return t->put_NotifyCallback(9); }, S_OK,
         longIs(&ITorvex::get_NotifyCallback, 9)},
        {"right at source width", [](ITorvex* t) { return t->put_RegionRight(kScreenW); }, S_OK,
         longIs(&ITorvex::get_RegionRight, kScreenW)},
        {"right at left", [](ITorvex* t) { return t->put_RegionRight(0); }, E_INVALIDARG,
         longIs(&ITorvex::get_RegionRight, kScreenW)},
        {"right beyond source", [](ITorvex* t) { return t->put_RegionRight(kScreenW + 1); }, E_INVALIDARG,
         longIs(&ITorvex::get_RegionRight, kScreenW)},
        {"left negative", [](ITorvex* t) { return t->put_RegionLeft(-20); }, S_OK,
         longIs(&ITorvex::get_RegionLeft, -20)},
        {"left at right", [](ITorvex* t) { return t->put_RegionLeft(kScreenW); }, E_INVALIDARG,
         longIs(&ITorvex::get_RegionLeft, -20)},
        {"bottom beyond source", [](ITorvex* t) { return t->put_RegionBottom(kScreenH + 1); }, E_INVALIDARG,
         longIs(&ITorvex::get_RegionBottom, kScreenH)},
        {"top below bottom", [](ITorvex* t) { return t->put_RegionTop(10); }, S_OK,
         longIs(&ITorvex::get_RegionTop, 10)},
        {"area change reconnect", [](ITorvex* t) { return t->put_OnSourceAreaChange(AREACHANGE_AUTORECONNECT); },
         E_INVALIDARG, nothing},
        {"area change fill", [](ITorvex* t) { return t->put_OnSourceAreaChange(AREACHANGE_FILL_UNCOVERED_AREA); }, S_OK,
         nothing},
        {"close out of range", [](ITorvex* t) { return t->put_OnSourceClose(static_cast<SourceCloseConstants>(3)); },
         E_INVALIDARG, nothing},
        {"minimize out of range",
         [](ITorvex* t) { return t->put_OnSourceMinimize(static_cast<SourceMinimizeConstants>(4)); }, E_INVALIDARG,
         nothing},
        {"window option out of range",
         [](ITorvex* t) { return t->put_WindowCaptureOption(static_cast<WindowCaptureOptionConstants>(2)); },
         E_INVALIDARG, nothing},
        {"cursor out of range", [](ITorvex* t) { return t->put_CursorIcon(static_cast<CursorIconConstants>(15)); },
         E_INVALIDARG, nothing},
        {"cursor negative", [](ITorvex* t) { return t->put_CursorIcon(static_cast<CursorIconConstants>(-1)); },
         E_INVALIDARG, nothing},
        {"show cursor with 1 is off", [](ITorvex* t) { return t->put_ShowCursor(1); }, S_OK,
         flagIs(&ITorvex::get_ShowCursor, VARIANT_FALSE)},
        {"show cursor with true", [](ITorvex* t) { return t->put_ShowCursor(VARIANT_TRUE); }, S_OK,
         flagIs(&ITorvex::get_ShowCursor, VARIANT_TRUE)},
        {"source out of range", [](ITorvex* t) { return t->put_CaptureSource(static_cast<CaptureSourceConstants>(4)); },
         E_INVALIDARG, nothing},
        {"window handle not a window", [](ITorvex* t) { return t->put_SourceWindowHandle(0x7FFF0001); }, E_INVALIDARG,
         longIs(&ITorvex::get_SourceWindowHandle, 0)},
        {"remove a callback that is not there", [](ITorvex* t) { return t->SetCallbackObject(NULL, NULL); }, E_POINTER,
         nothing},
    };
    for (const SetterCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The setter runs before the check in the next statement, so the check sees the state this
        // row leaves behind, which is also the starting state of the next row.
        EXPECT_EQ(c.expected, c.put(m_torvex.Get()));
        c.check(m_torvex.Get());
    }
}

// A null pointer is answered with S_FALSE by the setting getters tried here but with E_INVALIDARG
// by get_ConnectionStatus, so callers cannot rely on one common code.
TEST_F(TorvexFilter, GettersAnswerNullPointersWithoutWriting)
{
    EXPECT_EQ(S_FALSE, m_torvex->get_ShowCursor(NULL));
    EXPECT_EQ(S_FALSE, m_torvex->get_CaptureFrameRate(NULL));
    EXPECT_EQ(S_FALSE, m_torvex->get_RegionLeft(NULL));
    EXPECT_EQ(E_INVALIDARG, m_torvex->get_ConnectionStatus(NULL));
    // Starts as true, so the false expected from the unconnected filter must have been written by
    // the call.
    VARIANT_BOOL connected = VARIANT_TRUE;
    EXPECT_EQ(S_OK, m_torvex->get_ConnectionStatus(&connected));
    EXPECT_EQ(VARIANT_FALSE, connected);
}

TEST_F(TorvexFilter, WindowSourcesResetTheRegionEvenWhenItMovesWhollyLeftAndUp)
{
    PatternWindow window(300, 200, 200, 100);
    // A region far right and low: the new one (0, 0, 200, 100) lies wholly left of and above it.
    ASSERT_EQ(S_OK, m_torvex->put_RegionLeft(900));
    // The edges are accepted only while they lie before the right and bottom ones, here the screen
    // size. The test therefore needs a screen wider than 900 and higher than 700 pixels.
    ASSERT_EQ(S_OK, m_torvex->put_RegionTop(700));
    // Selecting a window replaces the source and the region together. Done edge by edge through
    // the checked setters, this could fail: the new right edge 200 is smaller than the old left
    // edge 900.
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(HandleToLong(window.Hwnd())));
    CaptureSourceConstants source;
    m_torvex->get_CaptureSource(&source);
    EXPECT_EQ(CAPTURE_SELECTEDWINDOW, source);
    ExpectRect(Region(), 0, 0, 200, 100);

    // Going back to the full screen first makes the region screen-sized again. With the window
    // still selected, right would be 200 and the left edge 900 in the next line would be refused.
    ASSERT_EQ(S_OK, m_torvex->put_CaptureSource(CAPTURE_FULLSCREEN));
    ASSERT_EQ(S_OK, m_torvex->put_RegionLeft(900));
    ASSERT_EQ(S_OK, m_torvex->put_RegionTop(700));
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(HandleToLong(window.Hwnd())));
    // Choosing the source again keeps the window given by its handle: the region and the width
    // below are still those of the 200 by 100 window.
    ASSERT_EQ(S_OK, m_torvex->put_CaptureSource(CAPTURE_SELECTEDWINDOW));
    ExpectRect(Region(), 0, 0, 200, 100);
    long width = 0;
    m_torvex->get_SourceWidth(&width);
    EXPECT_EQ(200, width);
}

TEST_F(TorvexFilter, WindowHandleZeroSelectsWindowCaptureWithAnEmptySource)
{
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(0));
    // Starts at -1 because the expected size is 0; an unwritten variable would otherwise look like
    // the right answer.
    long width = -1, height = -1;
    CaptureSourceConstants source;
    m_torvex->get_SourceWidth(&width);
    m_torvex->get_SourceHeight(&height);
    m_torvex->get_CaptureSource(&source);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    EXPECT_EQ(CAPTURE_SELECTEDWINDOW, source);
    // With no chosen window the selected-window source is the screen.
    ASSERT_EQ(S_OK, m_torvex->put_CaptureSource(CAPTURE_SELECTEDWINDOW));
    m_torvex->get_SourceWidth(&width);
    // The same source constant now gives the screen width instead of 0. So handle 0 through
    // put_SourceWindowHandle and an explicit put_CaptureSource without a window lead to different
    // sizes.
    EXPECT_EQ(kScreenW, width);
}

// --- memory block -----------------------------------------------------------------------------

namespace {

// Memory whose last `readable` bytes before an inaccessible page are usable.
class GuardedBuffer
{
public:
    // Places the usable bytes directly against the protected page. With pages of 4096 bytes and
    // readable = 50, m_p is m_base + 4046, and touching byte 50 lands on the next page and faults
    // at once. readable must not exceed one page, or m_p would lie before the allocation.
    explicit GuardedBuffer(size_t readable)
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        m_page = si.dwPageSize;
        // Protection applies to whole pages, so the guard needs a page of its own behind the
        // usable one.
        m_base = static_cast<BYTE*>(VirtualAlloc(NULL, 2 * m_page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(m_base + m_page, m_page, PAGE_NOACCESS, &old);
        m_p = m_base + m_page - readable;
    }
    // MEM_RELEASE demands the address VirtualAlloc returned and a size of 0; this is why m_base is
    // kept beside m_p.
    ~GuardedBuffer() { VirtualFree(m_base, 0, MEM_RELEASE); }
    BYTE* Get() const { return m_p; }

private:
    DWORD m_page;
    BYTE* m_base;
    BYTE* m_p;
};

} // namespace

TEST_F(TorvexFilter, MemoryBlockRoundTripsFlagsColourAndRate)
{
    LONG size = 0;
    // A null buffer only asks for the size. The block has 23 fields of four bytes, 23 * 4 = 92, as
    // listed in the field table of the test below.
    ASSERT_EQ(S_OK, m_common->WriteToMemory(NULL, &size));
    EXPECT_EQ(92, size);

    m_torvex->put_ShowCursor(VARIANT_FALSE);
    m_torvex->put_TrackWindow(VARIANT_TRUE);
    m_torvex->put_FillColor(0x00123456);
    m_torvex->put_CaptureFrameRate(12.5f);
    m_torvex->put_OnSourceClose(CLOSE_FILL_COLOR);
    SCRCAP_SETTINGS_BLOCK block = {};
    ASSERT_EQ(S_OK, m_common->WriteToMemory(reinterpret_cast<BYTE*>(&block), NULL));
    EXPECT_EQ(0, block.m_bShowCursor);
    // The interface uses VARIANT_TRUE, which is -1, but the block holds 1. Comparing a stored flag
    // with VARIANT_TRUE would fail.
    EXPECT_EQ(1, block.m_bTrackWindow);
    EXPECT_EQ(0x00123456u, block.m_crFillColor);
    EXPECT_FLOAT_EQ(12.5f, block.m_fFrameRate);
    EXPECT_EQ(kScreenW, block.m_lRight);

    // Every setting checked after the load is moved away from the stored value first, so that the
    // load has to bring it back.
    m_torvex->put_ShowCursor(VARIANT_TRUE);
    m_torvex->put_TrackWindow(VARIANT_FALSE);
    m_torvex->put_FillColor(0);
    m_torvex->put_CaptureFrameRate(3.0f);
    m_torvex->put_OnSourceClose(CLOSE_STOP_CAPTURING);
    ASSERT_EQ(S_OK, m_common->LoadFromMemory(reinterpret_cast<BYTE*>(&block)));
    VARIANT_BOOL flag;
    long fill = 0;
    SourceCloseConstants onClose;
    m_torvex->get_ShowCursor(&flag);
    EXPECT_EQ(VARIANT_FALSE, flag);
    m_torvex->get_TrackWindow(&flag);
    EXPECT_EQ(VARIANT_TRUE, flag);
    m_torvex->get_FillColor(&fill);
    EXPECT_EQ(0x00123456, fill);
    EXPECT_FLOAT_EQ(12.5f, Rate());
    m_torvex->get_OnSourceClose(&onClose);
    EXPECT_EQ(CLOSE_FILL_COLOR, onClose);
}

// Every field of the block where it belongs; loaded into a filter with the defaults, every
// setting comes back. The capture source is loaded after the region edges and resets the region
// to the whole window.
TEST_F(TorvexFilter, MemoryBlockHoldsEveryFieldAndLoadsThemBack)
{
    PatternWindow window(300, 200, 200, 100);
    const long handle = HandleToLong(window.Hwnd());
    // The window comes first because choosing it resets the region to (0, 0, 200, 100). Edges set
    // earlier would be lost, and the ones below are checked against the window's size.
    ASSERT_EQ(S_OK, m_torvex->put_SourceWindowHandle(handle));
    ASSERT_EQ(S_OK, m_torvex->put_RegionLeft(20));
    ASSERT_EQ(S_OK, m_torvex->put_RegionTop(10));
    ASSERT_EQ(S_OK, m_torvex->put_RegionRight(180));
    ASSERT_EQ(S_OK, m_torvex->put_RegionBottom(90));
    SetEveryOption(m_torvex.Get());
    SCRCAP_SETTINGS_BLOCK block = {};
    ASSERT_EQ(S_OK, m_common->WriteToMemory(reinterpret_cast<BYTE*>(&block), NULL));
    ExpectFields(
        reinterpret_cast<const BYTE*>(&block),
        {
            {"window", offsetof(SCRCAP_SETTINGS_BLOCK, m_lWndHandle), static_cast<DWORD>(handle)},
            {"left", offsetof(SCRCAP_SETTINGS_BLOCK, m_lLeft), 20},
            {"top", offsetof(SCRCAP_SETTINGS_BLOCK, m_lTop), 10},
            {"right", offsetof(SCRCAP_SETTINGS_BLOCK, m_lRight), 180},
            {"bottom", offsetof(SCRCAP_SETTINGS_BLOCK, m_lBottom), 90},
            {"notify", offsetof(SCRCAP_SETTINGS_BLOCK, m_NotifyCallback), 5},
            {"source width", offsetof(SCRCAP_SETTINGS_BLOCK, m_lSourceWidth), 200},
            {"source height", offsetof(SCRCAP_SETTINGS_BLOCK, m_lSourceHeight), 100},
            {"region", offsetof(SCRCAP_SETTINGS_BLOCK, m_bEnableRgn), 1},
            {"cursor shown", offsetof(SCRCAP_SETTINGS_BLOCK, m_bShowCursor), 0},
            {"pan window", offsetof(SCRCAP_SETTINGS_BLOCK, m_bShowPanWindow), 0},
            {"cross lines", offsetof(SCRCAP_SETTINGS_BLOCK, m_bShowCrossLines), 0},
            {"position", offsetof(SCRCAP_SETTINGS_BLOCK, m_bShowXYPosInfo), 0},
            {"size", offsetof(SCRCAP_SETTINGS_BLOCK, m_bShowWHInfo), 0},
            {"tracking", offsetof(SCRCAP_SETTINGS_BLOCK, m_bTrackWindow), 1},
            {"fill", offsetof(SCRCAP_SETTINGS_BLOCK, m_crFillColor), 0x00123456},
            {"rate", offsetof(SCRCAP_SETTINGS_BLOCK, m_fFrameRate), FloatField(12.5f)},
            {"source", offsetof(SCRCAP_SETTINGS_BLOCK, m_CaptSource), CAPTURE_SELECTEDWINDOW},
            {"cursor", offsetof(SCRCAP_SETTINGS_BLOCK, m_CursorIcon), CURSOR_CROSS},
            {"on close", offsetof(SCRCAP_SETTINGS_BLOCK, m_OnSourceClose), CLOSE_FILL_COLOR},
            {"on minimize", offsetof(SCRCAP_SETTINGS_BLOCK, m_OnSourceMinimize), MINIMIZE_PAUSE_CAPTURING},
            {"on area change", offsetof(SCRCAP_SETTINGS_BLOCK, m_OnSourceAreaChange), AREACHANGE_FILL_UNCOVERED_AREA},
            {"window option", offsetof(SCRCAP_SETTINGS_BLOCK, m_WndCapOption), CAPTUREOPTION_ALL_WINDOW},
        });

    ReleaseFilter();
    // This has to stand between release and recreation. Before the release it would be undone,
    // since the filter writes its settings when it goes; without it the new filter could already
    // hold the expected values, and the load would prove nothing.
    ResetStoredSettings();
    Recreate();
    ASSERT_EQ(S_OK, m_common->LoadFromMemory(reinterpret_cast<BYTE*>(&block)));
    EXPECT_EQ(handle, Read(m_torvex.Get(), &ITorvex::get_SourceWindowHandle));
    EXPECT_EQ(CAPTURE_SELECTEDWINDOW, Read(m_torvex.Get(), &ITorvex::get_CaptureSource));
    EXPECT_EQ(200, Read(m_torvex.Get(), &ITorvex::get_SourceWidth));
    EXPECT_EQ(100, Read(m_torvex.Get(), &ITorvex::get_SourceHeight));
    // The block stores 20, 10, 180 and 90, yet the whole window comes back, because the source is
    // applied after the edges.
    ExpectRect(Region(), 0, 0, 200, 100);
    ExpectEveryOption(m_torvex.Get());
}

TEST_F(TorvexFilter, MemoryBlockRateOutsideTheRangeIsClamped)
{
    // Starts from a block the filter wrote itself, so that the rate is the only field that differs
    // from its current settings.
    SCRCAP_SETTINGS_BLOCK block = {};
    ASSERT_EQ(S_OK, m_common->WriteToMemory(reinterpret_cast<BYTE*>(&block), NULL));
    const float rates[] = {0.0f, -1.0f, nanf(""), 1000.0f};
    // Matches rates by index. NaN ends at the lower limit like zero and negative rates; only a
    // rate that is really too high goes to 30.
    const float want[] = {0.1f, 0.1f, 0.1f, 30.0f};
    for (int i = 0; i < 4; ++i)
    {
        block.m_fFrameRate = rates[i];
        ASSERT_EQ(S_OK, m_common->LoadFromMemory(reinterpret_cast<BYTE*>(&block)));
        EXPECT_FLOAT_EQ(want[i], Rate()) << "stored rate " << rates[i];
    }
}

TEST_F(TorvexFilter, ShortMemoryBlocksAreRefusedWithoutTouchingBeyondThem)
{
    GuardedBuffer shortBlock(50);
    memset(shortBlock.Get(), 0, 50);
    // The length is not passed, so the refusal has to come from testing whether the memory is
    // accessible. The block ends at the protected page, where an access that is not guarded would
    // end the test with an exception.
    EXPECT_EQ(E_POINTER, m_common->LoadFromMemory(shortBlock.Get()));
    EXPECT_EQ(E_POINTER, m_common->WriteToMemory(shortBlock.Get(), NULL));
    // Exactly the size of the block: access to a single byte more would hit the protected page.
    GuardedBuffer exact(92);
    EXPECT_EQ(S_OK, m_common->WriteToMemory(exact.Get(), NULL));
    EXPECT_EQ(S_OK, m_common->LoadFromMemory(exact.Get()));
    // The short block was filled with zeros, and a rate of 0 would have been clamped to 0.1. The
    // default rate of 10 shows that nothing of it was taken over.
    EXPECT_EQ(10.0f, Rate());
}

// --- INI section ------------------------------------------------------------------------------

namespace {

// Returns a full path in the temporary directory and deletes a file left there by an earlier run.
// GetTempPathA ends its result with a backslash, so the name is simply appended. The full path
// matters, because the profile functions look for a bare file name in the Windows directory.
std::string TempIni(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string path = std::string(dir) + name;
    DeleteFileA(path.c_str());
    return path;
}

// Converts from the ANSI code page and returns a string the caller frees with SysFreeString. The
// length -1 includes the terminator, which SysAllocString needs to find the end; the text must fit
// in MAX_PATH characters.
BSTR Bstr(const std::string& s)
{
    WCHAR w[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w, MAX_PATH);
    return SysAllocString(w);
}

// The same text that get_FilterName returns. The tests use it to read and change single keys in
// the exported file.
const char kSection[] = "Kova Screen Capture Filter";

} // namespace

TEST_F(TorvexFilter, IniRoundTripKeepsEveryOptionButTheRegionEdges)
{
    const std::string file = TempIni("torvex_roundtrip.ini");
    BSTR name = Bstr(file);
    m_torvex->put_EnableRegion(VARIANT_TRUE);
    m_torvex->put_RegionLeft(100);
    m_torvex->put_RegionTop(50);
    m_torvex->put_ShowPanWindow(VARIANT_FALSE);
    m_torvex->put_FillColor(0x00ABCDEF);
    m_torvex->put_CaptureFrameRate(7.5f);
    m_torvex->put_OnSourceMinimize(MINIMIZE_FILL_COLOR);
    m_torvex->put_WindowCaptureOption(CAPTUREOPTION_ALL_WINDOW);
    m_torvex->put_CursorIcon(CURSOR_CROSS);
    ASSERT_EQ(S_OK, m_common->ExportSettings(name));

    char text[80];
    GetPrivateProfileStringA(kSection, "FrameRate", "", text, sizeof text, file.c_str());
    // The rate is stored as decimal text with six places, not as the bits used by the registry,
    // the block and the stream.
    EXPECT_STREQ("7.500000", text);
    // A missing key would come back as -1, which is 4294967295 as unsigned, so 100 proves that the
    // edge was exported even though the import does not keep it.
    EXPECT_EQ(100u, GetPrivateProfileIntA(kSection, "Left", -1, file.c_str()));

    Recreate();
    ASSERT_EQ(S_OK, m_common->ImportSettings(name));
    VARIANT_BOOL flag;
    long fill;
    SourceMinimizeConstants onMin;
    WindowCaptureOptionConstants option;
    CursorIconConstants cursor;
    m_torvex->get_EnableRegion(&flag);
    EXPECT_EQ(VARIANT_TRUE, flag);
    m_torvex->get_ShowPanWindow(&flag);
    EXPECT_EQ(VARIANT_FALSE, flag);
    m_torvex->get_FillColor(&fill);
    EXPECT_EQ(0x00ABCDEF, fill);
    EXPECT_FLOAT_EQ(7.5f, Rate());
    m_torvex->get_OnSourceMinimize(&onMin);
    EXPECT_EQ(MINIMIZE_FILL_COLOR, onMin);
    m_torvex->get_WindowCaptureOption(&option);
    EXPECT_EQ(CAPTUREOPTION_ALL_WINDOW, option);
    m_torvex->get_CursorIcon(&cursor);
    EXPECT_EQ(CURSOR_CROSS, cursor);
    // The capture source comes after the edges and resets the region to the whole source.
    ExpectRect(Region(), 0, 0, kScreenW, kScreenH);
    SysFreeString(name);
}

TEST_F(TorvexFilter, IniEmptyValueStopsTheImportAndMissingKeysReadAsZero)
{
    const std::string file = TempIni("torvex_keys.ini");
    BSTR name = Bstr(file);
    ASSERT_EQ(S_OK, m_common->ExportSettings(name));

    // An empty "Left": the window handle before it is applied, nothing after it.
    WritePrivateProfileStringA(kSection, "WndHandle", "0", file.c_str());
    WritePrivateProfileStringA(kSection, "Left", "", file.c_str());
    WritePrivateProfileStringA(kSection, "FrameRate", "20.000000", file.c_str());
    EXPECT_EQ(E_FAIL, m_common->ImportSettings(name));
    CaptureSourceConstants source;
    m_torvex->get_CaptureSource(&source);
    // The default source is the full screen, so this value can only stem from the window handle,
    // which was applied before the import stopped.
    EXPECT_EQ(CAPTURE_SELECTEDWINDOW, source);
    // The rate follows the edges in the import, so the 20 in the file was not reached.
    EXPECT_EQ(10.0f, Rate());

    // A missing "FrameRate" reads as "Error", which is 0: clamped to the lowest rate.
    Recreate();
    ASSERT_EQ(S_OK, m_common->ExportSettings(name));
    // A null value deletes the key from the section.
    WritePrivateProfileStringA(kSection, "FrameRate", NULL, file.c_str());
    EXPECT_EQ(S_OK, m_common->ImportSettings(name));
    EXPECT_FLOAT_EQ(0.1f, Rate());
    SysFreeString(name);
}

// --- registry ---------------------------------------------------------------------------------

namespace {

// Writes one value of the filter's registry key and creates the key if needed. Write access below
// HKEY_LOCAL_MACHINE normally calls for an elevated process. Call it after ReleaseFilter, since a
// filter still alive would write its own settings on release, and before Recreate, which reads
// them. A failed ASSERT leaves only this helper, not the calling test.
void StoreDword(const char* name, DWORD value)
{
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_LOCAL_MACHINE, StoredSettingsKey(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL));
    RegSetValueExA(hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(hKey);
}

DWORD StoredDword(const char* name)
{
    // Stays in place when the value is missing or not a DWORD, so that the caller's comparison
    // fails instead of reading a plausible 0.
    DWORD value = 0xDEADBEEF, size = sizeof value;
    RegGetValueA(HKEY_LOCAL_MACHINE, StoredSettingsKey(), name, RRF_RT_REG_DWORD, NULL, &value, &size);
    return value;
}

// The registry holds the rate as the bit pattern of the float in a DWORD: 25.0f is stored as
// 0x41C80000.
DWORD Bits(float f)
{
    DWORD d;
    memcpy(&d, &f, sizeof d);
    return d;
}

} // namespace

TEST_F(TorvexFilter, RegistryReloadsTheStoredRectangleAsARegionOfTheFullScreen)
{
    ReleaseFilter();
    // Comes after the release, which writes the old filter's settings, so that the key holds only
    // what the lines below store.
    ResetStoredSettings();
    StoreDword("CaptSource", CAPTURE_SELECTEDWINDOW);
    StoreDword("EnableRgn", 1);
    StoreDword("Left", 100);
    StoreDword("Top", 50);
    // Together with left 100 and top 50 this describes a region of 640 by 480. The screen must
    // reach at least to 740 and 530, or the edges would not be accepted.
    StoreDword("Right", 740);
    StoreDword("Bottom", 530);
    StoreDword("FrameRate", Bits(25.0f));
    StoreDword("ShowCursor", 0);
    Recreate();
    CaptureSourceConstants source;
    VARIANT_BOOL flag;
    m_torvex->get_CaptureSource(&source);
    // The stored selected-window source is not restored, since the filter starts on the full
    // screen; the stored rectangle survives as a region of it.
    EXPECT_EQ(CAPTURE_FULLSCREEN, source);
    m_torvex->get_EnableRegion(&flag);
    EXPECT_EQ(VARIANT_TRUE, flag);
    ExpectRect(Region(), 100, 50, 740, 530);
    EXPECT_EQ(25.0f, Rate());
    m_torvex->get_ShowCursor(&flag);
    EXPECT_EQ(VARIANT_FALSE, flag);

    // Released, the filter writes the captured rectangle in screen coordinates.
    m_torvex->put_TrackWindow(VARIANT_TRUE);
    // The values read below exist only after the last reference is gone, because writing the key
    // is part of the filter's release.
    ReleaseFilter();
    EXPECT_EQ(100u, StoredDword("Left"));
    EXPECT_EQ(50u, StoredDword("Top"));
    EXPECT_EQ(740u, StoredDword("Right"));
    EXPECT_EQ(530u, StoredDword("Bottom"));
    EXPECT_EQ(1u, StoredDword("TrackWindow"));
    EXPECT_EQ(Bits(25.0f), StoredDword("FrameRate"));
    EXPECT_EQ(static_cast<DWORD>(kScreenW), StoredDword("SourceWidth"));
}

TEST_F(TorvexFilter, RegistryValuesOutOfRangeAreHeldToTheirLimits)
{
    struct Case
    {
        const char* name;
        DWORD value;
        // Each row stores a single value and names both results. The setting the row does not
        // touch is expected at its default, 10 frames or the actual cursor.
        float rate;
        CursorIconConstants cursor;
    } cases[] = {
        {"FrameRate", Bits(0.0f), 0.1f, CURSOR_ACTUAL},  {"FrameRate", Bits(-3.0f), 0.1f, CURSOR_ACTUAL},
        {"FrameRate", 0x7FC00000, 0.1f, CURSOR_ACTUAL}, // NaN
        {"FrameRate", Bits(1e9f), 30.0f, CURSOR_ACTUAL}, {"CursorIcon", 99, 10.0f, CURSOR_ACTUAL},
        {"CursorIcon", CURSOR_HELP, 10.0f, CURSOR_HELP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReleaseFilter();
        // Clears what the filter of the previous row wrote on release; otherwise its clamped rate
        // of 0.1 would still be there in the following cursor rows.
        ResetStoredSettings();
        StoreDword(c.name, c.value);
        Recreate();
        EXPECT_FLOAT_EQ(c.rate, Rate());
        CursorIconConstants cursor;
        m_torvex->get_CursorIcon(&cursor);
        EXPECT_EQ(c.cursor, cursor);
    }
}

// --- persistent stream ------------------------------------------------------------------------

namespace {

ComPtr<IStream> StreamOver(const std::vector<BYTE>& bytes)
{
    ComPtr<IStream> stream;
    // A failure is passed on as an empty pointer.
    if (FAILED(CreateStreamOnHGlobal(NULL, TRUE, stream.Receive())))
        return stream;
    // An empty vector may have a null data pointer, so nothing is written for it; SavedBytes uses
    // this to obtain an empty stream.
    if (!bytes.empty())
        stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), NULL);
    LARGE_INTEGER zero = {};
    // Writing left the position at the end, while Load reads from the current position.
    stream->Seek(zero, STREAM_SEEK_SET, NULL);
    return stream;
}

// What the filter saves into a new stream.
std::vector<BYTE> SavedBytes(IPersistStream* pPersist)
{
    const ComPtr<IStream> stream = StreamOver({});
    std::vector<BYTE> bytes;
    // A failure shows as an empty vector, which is why the callers assert a size of 100 before
    // they look into the bytes.
    if (!stream || pPersist->Save(stream.Get(), TRUE) != S_OK)
        return bytes;
    STATSTG stat = {};
    // STATFLAG_NONAME spares the name string, which would otherwise have to be freed here.
    stream->Stat(&stat, STATFLAG_NONAME);
    // The stream started empty, so its size is exactly what Save has written.
    bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero = {};
    stream->Seek(zero, STREAM_SEEK_SET, NULL);
    ULONG read = 0;
    if (!bytes.empty())
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    return bytes;
}

} // namespace

TEST_F(TorvexFilter, StreamRecordHoldsTheVersionTextAndTheNineteenFields)
{
    m_torvex->put_EnableRegion(VARIANT_TRUE);
    m_torvex->put_RegionLeft(10);
    m_torvex->put_RegionTop(20);
    m_torvex->put_RegionRight(330);
    m_torvex->put_RegionBottom(260);
    m_torvex->put_CaptureFrameRate(5.0f);
    m_torvex->put_FillColor(0x00FF00FF);
    m_torvex->put_OnSourceAreaChange(AREACHANGE_FILL_UNCOVERED_AREA);
    ComPtr<IPersistStream> persist;
    ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_IPersistStream, persist));
    ULARGE_INTEGER max = {};
    persist->GetSizeMax(&max);
    // 100 bytes are 24 for the leading text, twelve wide characters of two bytes, and 76 for
    // nineteen fields of four bytes.
    EXPECT_EQ(100u, max.QuadPart);
    const std::vector<BYTE> bytes = SavedBytes(persist.Get());
    ASSERT_EQ(100u, bytes.size());
    // Compares the twelve characters alone; no terminating zero is stored between the text and the
    // record.
    EXPECT_EQ(0, memcmp(bytes.data(), L"00000000000 ", 24));
    _tagSCRCAP_ATTRIBUTES record;
    memcpy(&record, bytes.data() + 24, SCRCAP_STREAM_RECORD_SIZE);
    EXPECT_EQ(10, record.lLeft);
    EXPECT_EQ(20, record.lTop);
    EXPECT_EQ(330, record.lRight);
    EXPECT_EQ(260, record.lBottom);
    EXPECT_EQ(CURSOR_ACTUAL, record.CursorIcon);
    EXPECT_FLOAT_EQ(5.0f, record.fFrameRate);
    EXPECT_EQ(1, record.bEnableRgn);
    EXPECT_EQ(1, record.bShowCursor);
    EXPECT_EQ(0x00FF00FFu, record.crFillColor);
    EXPECT_EQ(7, record.NotifyCallback);
    EXPECT_EQ(AREACHANGE_FILL_UNCOVERED_AREA, record.OnSourceAreaChange);

    // Loaded into a new filter, the record comes back.
    persist.Reset();
    // The IPersistStream pointer was dropped before this, because it is a reference on the filter
    // too and would keep the old one alive.
    Recreate();
    ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_IPersistStream, persist));
    EXPECT_EQ(S_OK, persist->Load(StreamOver(bytes).Get()));
    EXPECT_FLOAT_EQ(5.0f, Rate());
    // The stream brings the edges back as saved, unlike the INI section and the memory block,
    // where the source resets them.
    ExpectRect(Region(), 10, 20, 330, 260);
    long fill = 0;
    m_torvex->get_FillColor(&fill);
    EXPECT_EQ(0x00FF00FF, fill);

    // A short record changes nothing and is no success; a stored rate of 0 is clamped.
    std::vector<BYTE> shortBytes(bytes.begin(), bytes.begin() + 24 + 40);
    // The short stream is 64 bytes long: the text and 40 of the 76 record bytes. Its rate field is
    // complete and holds 5, so the marker 8 shows that even the fields that were read are not
    // applied.
    m_torvex->put_CaptureFrameRate(8.0f);
    EXPECT_TRUE(FAILED(persist->Load(StreamOver(shortBytes).Get())));
    EXPECT_FLOAT_EQ(8.0f, Rate());
    std::vector<BYTE> zeroRate = bytes;
    const float zero = 0.0f;
    // 24 bytes of text and five fields of four bytes (four edges and the cursor) lie before the
    // rate, so it starts at byte 44 of the stream.
    memcpy(zeroRate.data() + 24 + 20, &zero, sizeof zero);
    EXPECT_EQ(S_OK, persist->Load(StreamOver(zeroRate).Get()));
    EXPECT_FLOAT_EQ(0.1f, Rate());
}

// Every field of the record where it belongs; loaded into a filter with the defaults, every
// setting comes back.
TEST_F(TorvexFilter, StreamRecordHoldsEveryFieldAndLoadsThemBack)
{
    SetEveryOption(m_torvex.Get());
    ASSERT_EQ(S_OK, m_torvex->put_RegionLeft(10));
    ASSERT_EQ(S_OK, m_torvex->put_RegionTop(20));
    ASSERT_EQ(S_OK, m_torvex->put_RegionRight(330));
    ASSERT_EQ(S_OK, m_torvex->put_RegionBottom(260));
    ComPtr<IPersistStream> persist;
    ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_IPersistStream, persist));
    const std::vector<BYTE> bytes = SavedBytes(persist.Get());
    ASSERT_EQ(100u, bytes.size());
    ExpectFields(
        bytes.data() + 24,
        {
            {"left", offsetof(SCRCAP_ATTRIBUTES, lLeft), 10},
            {"top", offsetof(SCRCAP_ATTRIBUTES, lTop), 20},
            {"right", offsetof(SCRCAP_ATTRIBUTES, lRight), 330},
            {"bottom", offsetof(SCRCAP_ATTRIBUTES, lBottom), 260},
            {"cursor", offsetof(SCRCAP_ATTRIBUTES, CursorIcon), CURSOR_CROSS},
            {"rate", offsetof(SCRCAP_ATTRIBUTES, fFrameRate), FloatField(12.5f)},
            {"region", offsetof(SCRCAP_ATTRIBUTES, bEnableRgn), 1},
            {"cursor shown", offsetof(SCRCAP_ATTRIBUTES, bShowCursor), 0},
            {"pan window", offsetof(SCRCAP_ATTRIBUTES, bShowPanWindow), 0},
            {"cross lines", offsetof(SCRCAP_ATTRIBUTES, bShowCrossLines), 0},
            {"position", offsetof(SCRCAP_ATTRIBUTES, bShowXYPosInfo), 0},
            {"size", offsetof(SCRCAP_ATTRIBUTES, bShowWHInfo), 0},
            {"tracking", offsetof(SCRCAP_ATTRIBUTES, bTrackWindow), 1},
            {"fill", offsetof(SCRCAP_ATTRIBUTES, crFillColor), 0x00123456},
            {"notify", offsetof(SCRCAP_ATTRIBUTES, NotifyCallback), 5},
            {"on close", offsetof(SCRCAP_ATTRIBUTES, OnSourceClose), CLOSE_FILL_COLOR},
            {"on minimize", offsetof(SCRCAP_ATTRIBUTES, OnSourceMinimize), MINIMIZE_PAUSE_CAPTURING},
            {"on area change", offsetof(SCRCAP_ATTRIBUTES, OnSourceAreaChange), AREACHANGE_FILL_UNCOVERED_AREA},
            {"window option", offsetof(SCRCAP_ATTRIBUTES, WndCapOption), CAPTUREOPTION_ALL_WINDOW},
        });

    // All three references and the registry have to be cleared in this order, so that the filter
    // below starts from defaults and the values checked can come only from the stream.
    persist.Reset();
    ReleaseFilter();
    ResetStoredSettings();
    Recreate();
    ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_IPersistStream, persist));
    ASSERT_EQ(S_OK, persist->Load(StreamOver(bytes).Get()));
    ExpectRect(Region(), 10, 20, 330, 260);
    ExpectEveryOption(m_torvex.Get());
}

// --- region edges at the extremes ---------------------------------------------------------------

// An edge further from the source's origin than the virtual screen reaches is out of range in
// every form: a setter refuses it and keeps the region, the registry key and the stream record
// read it as the edge's missing value, and an INI section or a memory block hands it to the
// setter, which refuses it (the capture source after the edges then resets the region). Each
// case loads into a filter with the default region, the whole screen, which every form keeps.
TEST_F(TorvexFilter, RegionEdgesAtTheExtremesAreOutOfRangeInEveryForm)
{
    // The limit is the extent of the virtual screen, all monitors together, and not the size of
    // the main screen held in kScreenW and kScreenH.
    const LONG spanX = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const LONG spanY = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    struct Edge
    {
        const char* name;
        // The virtual screen's extent along the axis of this edge: the width for left and right,
        // the height for top and bottom.
        LONG span;
        // Counted from the start of the record; the 24 bytes of text are added where the stream is
        // changed.
        size_t recordOffset;
        size_t blockOffset;
        HRESULT (STDMETHODCALLTYPE ITorvex::*put)(long);
    } edges[] = {
        {"Left", spanX, offsetof(SCRCAP_ATTRIBUTES, lLeft), offsetof(SCRCAP_SETTINGS_BLOCK, m_lLeft),
         &ITorvex::put_RegionLeft},
        {"Top", spanY, offsetof(SCRCAP_ATTRIBUTES, lTop), offsetof(SCRCAP_SETTINGS_BLOCK, m_lTop),
         &ITorvex::put_RegionTop},
        {"Right", spanX, offsetof(SCRCAP_ATTRIBUTES, lRight), offsetof(SCRCAP_SETTINGS_BLOCK, m_lRight),
         &ITorvex::put_RegionRight},
        {"Bottom", spanY, offsetof(SCRCAP_ATTRIBUTES, lBottom), offsetof(SCRCAP_SETTINGS_BLOCK, m_lBottom),
         &ITorvex::put_RegionBottom},
    };
    const std::string file = TempIni("torvex_extremes.ini");
    BSTR name = Bstr(file);
    for (const Edge& edge : edges)
    {
        // With a span of 1920 the inner pair is -1921 and 1921, the first values out of range on
        // either side. The outer ones would make careless 32-bit arithmetic overflow: LONG_MIN has
        // no positive counterpart, and LONG_MAX plus any positive offset wraps.
        const LONG values[] = {LONG_MIN, LONG_MIN + 1, -edge.span - 1, edge.span + 1, LONG_MAX - 1, LONG_MAX};
        for (const LONG value : values)
        {
            SCOPED_TRACE(std::string(edge.name) + " " + std::to_string(value));
            // The longest text, -2147483648, takes 11 characters and the terminator.
            char text[16];
            snprintf(text, sizeof text, "%ld", static_cast<long>(value));

            // The setter.
            EXPECT_EQ(E_INVALIDARG, (m_torvex.Get()->*edge.put)(value));
            ExpectRect(Region(), 0, 0, kScreenW, kScreenH);

            // The memory block.
            BYTE block[sizeof(SCRCAP_SETTINGS_BLOCK)];
            // The block is written from the current defaults, so the patched edge is its only
            // foreign value.
            ASSERT_EQ(S_OK, m_common->WriteToMemory(block, NULL));
            memcpy(block + edge.blockOffset, &value, sizeof value);
            // The load succeeds although the edge is refused: an edge out of range is skipped and
            // does not stop the load, and the same holds for the import below.
            EXPECT_EQ(S_OK, m_common->LoadFromMemory(block));
            ExpectRect(Region(), 0, 0, kScreenW, kScreenH);

            // The INI section.
            ASSERT_EQ(S_OK, m_common->ExportSettings(name));
            WritePrivateProfileStringA(kSection, edge.name, text, file.c_str());
            EXPECT_EQ(S_OK, m_common->ImportSettings(name));
            ExpectRect(Region(), 0, 0, kScreenW, kScreenH);

            // The stream record.
            ComPtr<IPersistStream> persist;
            ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_IPersistStream, persist));
            std::vector<BYTE> bytes = SavedBytes(persist.Get());
            ASSERT_EQ(100u, bytes.size());
            memcpy(bytes.data() + 24 + edge.recordOffset, &value, sizeof value);
            EXPECT_EQ(S_OK, persist->Load(StreamOver(bytes).Get()));
            ExpectRect(Region(), 0, 0, kScreenW, kScreenH);
            // Without this the release that follows would leave a reference behind, and the filter
            // could not be made anew.
            persist.Reset();

            // The registry key, read when the filter is made.
            ReleaseFilter();
            ResetStoredSettings();
            StoreDword(edge.name, static_cast<DWORD>(value));
            Recreate();
            ExpectRect(Region(), 0, 0, kScreenW, kScreenH);
            // Brings the filter back to defaults for the next value, as the filter made from the
            // patched key writes its own settings when it goes.
            ReleaseFilter();
            ResetStoredSettings();
            Recreate();
        }
    }
    SysFreeString(name);
}

// --- media type -------------------------------------------------------------------------------

TEST_F(TorvexFilter, FormatTimePerFrameFollowsTheRateAndIsHeldToItsRange)
{
    const ComPtr<IPin> pin = CapturePin(m_filter.Get());
    ComPtr<IAMStreamConfig> config;
    ASSERT_HRESULT_SUCCEEDED(pin.As(IID_IAMStreamConfig, config));
    struct Case
    {
        float rate;
        // In units of 100 nanoseconds, so 10,000,000 divided by the rate: 10 frames give
        // 1,000,000, and 30 frames give 333,333 with the fraction cut off.
        REFERENCE_TIME avg;
    } rates[] = {{10.0f, 1000000}, {30.0f, 333333}, {5.0f, 2000000}};
    for (const Case& c : rates)
    {
        m_torvex->put_CaptureFrameRate(c.rate);
        AM_MEDIA_TYPE* pmt = NULL;
        // GetFormat allocates a media type with its format block for each call; the caller owns it
        // and frees both with DeleteMediaType.
        ASSERT_EQ(S_OK, config->GetFormat(&pmt));
        EXPECT_EQ(c.avg, reinterpret_cast<VIDEOINFOHEADER*>(pmt->pbFormat)->AvgTimePerFrame);
        EXPECT_EQ(kScreenW, reinterpret_cast<VIDEOINFOHEADER*>(pmt->pbFormat)->bmiHeader.biWidth);
        DeleteMediaType(pmt);
    }
    // A format set from outside with a time per frame the engine cannot keep to.
    struct SetCase
    {
        REFERENCE_TIME avg;
        // The rate is 10,000,000 divided by the time per frame, held to 0.1 and 30: 400,000 gives
        // 25, and 100 would give 100,000 and ends at 30. A time of 0 counts as the highest rate, a
        // negative one as the lowest.
        float rate;
    } sets[] = {{400000, 25.0f}, {0, 30.0f}, {-1000, 0.1f}, {100, 30.0f}, {LLONG_MAX / 2, 0.1f}};
    for (const SetCase& c : sets)
    {
        AM_MEDIA_TYPE* pmt = NULL;
        ASSERT_EQ(S_OK, config->GetFormat(&pmt));
        reinterpret_cast<VIDEOINFOHEADER*>(pmt->pbFormat)->AvgTimePerFrame = c.avg;
        // A time per frame outside the range is accepted and adjusted, not refused, just as
        // put_CaptureFrameRate does with a rate.
        EXPECT_EQ(S_OK, config->SetFormat(pmt)) << c.avg;
        EXPECT_FLOAT_EQ(c.rate, Rate()) << c.avg;
        DeleteMediaType(pmt);
    }
    AM_MEDIA_TYPE* pmt = NULL;
    VIDEO_STREAM_CONFIG_CAPS caps;
    // The pin offers one capability entry, so index 1 is already out of range.
    EXPECT_EQ(E_INVALIDARG, config->GetStreamCaps(1, &pmt, reinterpret_cast<BYTE*>(&caps)));
    ASSERT_EQ(S_OK, config->GetStreamCaps(0, &pmt, reinterpret_cast<BYTE*>(&caps)));
    EXPECT_EQ(333333, caps.MaxFrameInterval);
    // Slightly less than the 100,000,000 a rate of 0.1 suggests: as a float, 0.1 is about
    // 0.1000000015, and 10,000,000 divided by that is 99,999,998.5, cut to a whole number.
    EXPECT_EQ(99999998, caps.MinFrameInterval);
    DeleteMediaType(pmt);

    ComPtr<IKsPropertySet> ks;
    ASSERT_HRESULT_SUCCEEDED(pin.As(IID_IKsPropertySet, ks));
    GUID category = GUID_NULL;
    DWORD returned = 0;
    EXPECT_EQ(S_OK, ks->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, NULL, 0, &category, sizeof category, &returned));
    EXPECT_TRUE(IsEqualGUID(PIN_CATEGORY_CAPTURE, category));
    EXPECT_EQ(16u, returned);
    // Half the size of a GUID, so the buffer is refused instead of being filled in part.
    EXPECT_EQ(E_UNEXPECTED, ks->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, NULL, 0, &category, 8, &returned));
}

TEST_F(TorvexFilter, DroppedInfoWantsTheExactSize)
{
    ComPtr<IAMDroppedFrames> dropped;
    ASSERT_HRESULT_SUCCEEDED(m_filter.As(IID_IAMDroppedFrames, dropped));
    long count = -1, copied = -1, list[4];
    EXPECT_EQ(S_OK, dropped->GetNumDropped(&count));
    EXPECT_EQ(0, count);
    // No frame was dropped, so the only matching list size is 0; room for four entries is an error
    // and not just more than needed.
    EXPECT_EQ(E_INVALIDARG, dropped->GetDroppedInfo(4, list, &copied));
    EXPECT_EQ(S_OK, dropped->GetDroppedInfo(0, list, &copied));
    // copied started at -1, so the successful call has written the 0 itself.
    EXPECT_EQ(0, copied);
    EXPECT_EQ(E_POINTER, dropped->GetNumDropped(NULL));
}
