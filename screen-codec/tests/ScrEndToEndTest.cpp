// A recording from the screen: the capture filter grabbing a known pattern
// from the test display, through the encoder and the platform's AVI mux into
// a file, decoded back through the decoder filter and through the driver.
// The frames a busy machine makes the filter drop are empty chunks of the
// file.
#include "CRgb24Converter.h"
#include "CTestGraph.h"
#include "ScrAviTestFiles.h"
#include "ScrFilterTestGraph.h"
#include "ScrFormatTail.h"
#include "TempPath.h"
#include "TestGraphPins.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// {E2B7DBE0-38C5-11D5-91F6-00104BDB8FF9}: the capture filter.
const CLSID CLSID_ScreenCapture = {0xE2B7DBE0, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
// {E2B7DBE2-38C5-11D5-91F6-00104BDB8FF9}: its dual settings interface.
const IID IID_ScreenCaptureSettings = {0xE2B7DBE2, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
const char kCaptureSettingsKey[] = "SOFTWARE\\Kova Technologies, Inc.\\DShow\\Filters\\Torvex";

// The pattern window: 96 x 64 at (64, 64), top-most.
constexpr int kX = 64, kY = 64, kW = 96, kH = 64;

// Four solid quadrants and a diagonal band across them.
COLORREF PatternColour(int x, int y)
{
    if (x / 2 == y)
        return RGB(255, 255, 0);
    const bool right = x >= kW / 2;
    const bool bottom = y >= kH / 2;
    if (!right && !bottom)
        return RGB(255, 0, 0);
    if (right && !bottom)
        return RGB(0, 255, 0);
    if (!right)
        return RGB(0, 0, 255);
    return RGB(255, 255, 255);
}

LRESULT CALLBACK PatternProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            SetPixelV(dc, x, y, PatternColour(x, y));
    EndPaint(hwnd, &ps);
    return 0;
}

class PatternWindow
{
public:
    PatternWindow()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PatternProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "ScrEndToEndPattern";
        RegisterClassA(&wc);
        m_hwnd = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "Pattern", WS_POPUP | WS_VISIBLE, kX, kY, kW, kH,
                                 NULL, NULL, wc.hInstance, NULL);
        UpdateWindow(m_hwnd);
    }
    ~PatternWindow() { DestroyWindow(m_hwnd); }
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;

    // Whether the screen shows the pattern: a point in each quadrant and one
    // on the band.
    static bool Shown()
    {
        const POINT points[] = {{10, 20}, {kW - 10, 5}, {10, kH - 5}, {kW - 10, kH - 5}, {40, 20}};
        const HDC screen = GetDC(NULL);
        bool shown = true;
        for (const POINT& point : points)
            shown = shown && GetPixel(screen, kX + point.x, kY + point.y) == PatternColour(point.x, point.y);
        ReleaseDC(NULL, screen);
        return shown;
    }

private:
    HWND m_hwnd;
};

// The pattern as a 24-bit bottom-up picture.
std::vector<BYTE> ExpectedPicture()
{
    const size_t stride = (kW * 3 + 3) & ~3;
    std::vector<BYTE> picture(stride * kH, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            const COLORREF colour = PatternColour(x, y);
            BYTE* pixel = picture.data() + (kH - 1 - y) * stride + x * 3;
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    return picture;
}

// Sets a property of the capture filter's dual interface by name.
HRESULT PutProperty(IDispatch* pDispatch, const wchar_t* name, VARIANT value)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    HRESULT hr = pDispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &put, 1, 1};
    return pDispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, NULL, NULL, NULL);
}

VARIANT Long(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT Bool(bool value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// The capture filter set to grab the pattern window's area without the cursor;
// empty when it cannot be made or set.
ComPtr<IBaseFilter> CaptureFilter()
{
    ComPtr<IBaseFilter> capture = CreateFilter(CLSID_ScreenCapture);
    ComPtr<IDispatch> settings;
    if (!capture || FAILED(capture.As(IID_ScreenCaptureSettings, settings)))
        return {};
    const HRESULT results[] = {
        PutProperty(settings.Get(), L"ShowCursor", Bool(false)),
        PutProperty(settings.Get(), L"EnableRegion", Bool(true)),
        PutProperty(settings.Get(), L"RegionLeft", Long(kX)),
        PutProperty(settings.Get(), L"RegionTop", Long(kY)),
        PutProperty(settings.Get(), L"RegionRight", Long(kX + kW)),
        PutProperty(settings.Get(), L"RegionBottom", Long(kY + kH)),
    };
    for (HRESULT hr : results)
        if (FAILED(hr))
            return {};
    return capture;
}

WORD OutputBitCount(IBaseFilter* pFilter)
{
    ComPtr<IPin> out;
    ComPtr<IEnumMediaTypes> types;
    if (FAILED(FindPin(pFilter, PINDIR_OUTPUT, 0, out)) || FAILED(out->EnumMediaTypes(types.Receive())))
        return 0;
    WORD bits = 0;
    AM_MEDIA_TYPE* pmt = NULL;
    if (types->Next(1, &pmt, NULL) == S_OK)
    {
        if (pmt->formattype == FORMAT_VideoInfo && pmt->cbFormat >= sizeof(VIDEOINFOHEADER))
            bits = reinterpret_cast<VIDEOINFOHEADER*>(pmt->pbFormat)->bmiHeader.biBitCount;
        DeleteMediaType(pmt);
    }
    return bits;
}
} // namespace

TEST(ScrEndToEnd, ScreenRecordingDecodesPixelExactThroughFilterAndDriver)
{
    ScrFilterModules modules;
    ASSERT_TRUE(SUCCEEDED(ScrFilterModules::Register()));
    ASSERT_TRUE(SUCCEEDED(ScrFilterModules::RegisterModule(TORVEX_DLL_PATH)));
    ASSERT_TRUE(SUCCEEDED(ScrFilterModules::RegisterModule(RESSIK_DLL_PATH)));
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kCaptureSettingsKey);
    SetCursorPos(2, 2);
    const PatternWindow window;
    ASSERT_TRUE(WaitUntil(PatternWindow::Shown, 10000, true));
    const TempPath file(L"scr_end_to_end.avi");
    const std::wstring& path = file.Path();
    long dropped = -1;
    {
        CTestGraph graph;
        const ComPtr<IBaseFilter> capture = CaptureFilter();
        ASSERT_TRUE(capture);
        ASSERT_EQ(graph.Add(capture.Get(), L"Capture"), S_OK);
        // A display of 32 bits is captured at 32: the toolkit's colour
        // converter brings it to the encoder's 24 bits.
        IBaseFilter* pLast = capture.Get();
        ComPtr<IBaseFilter> converter;
        if (OutputBitCount(capture.Get()) == 32)
        {
            ASSERT_EQ(CreateFilter(CRgb24Converter::CreateInstance, converter), S_OK);
            ASSERT_EQ(graph.Add(converter.Get(), L"Converter"), S_OK);
            ASSERT_EQ(graph.ConnectDirect(capture.Get(), converter.Get()), S_OK);
            pLast = converter.Get();
        }
        ComPtr<CTestStreamFileSink> sink;
        ASSERT_EQ(AddEncoderAndAviFile(graph, pLast, 4, path, sink), S_OK);
        ComPtr<IMediaControl> control;
        ASSERT_EQ(graph.Graph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control.Receive())), S_OK);
        ASSERT_TRUE(SUCCEEDED(control->Run()));
        // The recording lasts a second and a half, the pattern window kept
        // painting meanwhile.
        PumpMessagesFor(1500);
        // The capture stops first, so no frame reaches the platform's mux while
        // it finishes the file (it does not survive one arriving then).
        EXPECT_EQ(capture->Stop(), S_OK);
        ComPtr<IAMDroppedFrames> counters;
        ASSERT_EQ(capture.As(IID_IAMDroppedFrames, counters), S_OK);
        ASSERT_EQ(counters->GetNumDropped(&dropped), S_OK);
        EXPECT_EQ(control->Stop(), S_OK);
        sink->CloseFile();
    }
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kCaptureSettingsKey);

    const AviKscrStream stream = ReadAviChunks(path);
    EXPECT_EQ(stream.stored.biCompression, kScrFourCC);
    EXPECT_EQ(stream.stored.biWidth, kW);
    EXPECT_EQ(stream.stored.biHeight, kH);
    ASSERT_GE(stream.samples.size(), 5u);
    EXPECT_TRUE(stream.samples[0].sync);
    const std::vector<BYTE> expected = ExpectedPicture();

    // A frame the capture filter dropped (a busy machine made it late) keeps its place in the
    // file as an empty chunk, which a player shows as the picture before it; every other chunk
    // is a coded picture of the pattern.
    AviKscrStream coded = stream;
    coded.samples.clear();
    for (const TestSample& sample : stream.samples)
        if (!sample.data.empty())
            coded.samples.push_back(sample);
    EXPECT_EQ(static_cast<long>(stream.samples.size() - coded.samples.size()), dropped)
        << "empty chunks against the frames the capture filter dropped";

    std::vector<TestSample> throughFilter;
    EXPECT_HRESULT_SUCCEEDED(DecodeThroughFilter(coded.type, coded.samples, throughFilter));
    ASSERT_EQ(throughFilter.size(), coded.samples.size());
    for (size_t i = 0; i < throughFilter.size(); ++i)
        EXPECT_EQ(throughFilter[i].data, expected) << "filter, frame " << i;

    const std::vector<std::vector<BYTE>> throughDriver = DecodeThroughDriver(coded);
    ASSERT_EQ(throughDriver.size(), coded.samples.size());
    for (size_t i = 0; i < throughDriver.size(); ++i)
        EXPECT_EQ(throughDriver[i], expected) << "driver, frame " << i;
}
