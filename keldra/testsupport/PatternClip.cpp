#include "PatternClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "CAviMux.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CaptureTestSupport.h"
#include "KscrEncoderFilter.h"
#include "TestGraphPins.h"
#include "WaitUntil.h"
#include "TestMediaTypes.h"
#include "WindowPixels.h"

const DWORD kPatternColours[4] = {0xD02828, 0x28C040, 0x3048D0, 0xE0D030};

namespace {

// The colour of a pixel of the picture, counted from its top-left corner.
DWORD PatternColour(LONG x, LONG y, SIZE size)
{
    return kPatternColours[(y >= size.cy / 2 ? 2 : 0) + (x >= size.cx / 2 ? 1 : 0)];
}

int BytesPerPixel(PatternCoding coding)
{
    if (coding == PatternCoding::Rgb8)
        return 1;
    if (coding == PatternCoding::Rgb565TopDown)
        return 2;
    return coding == PatternCoding::Rgb32 || coding == PatternCoding::Rgb32TopDown ? 4 : 3;
}

// Where the 8-bit picture's colour table holds the quadrants' colours, in their order; every other
// entry is black. Read as grey levels, the indexes give none of the colours.
const BYTE kPaletteIndexes[4] = {17, 99, 180, 243};
const int kPaletteEntries = 256;
const int kFourBitEntries = 16;
// The 16-bit picture's red, green and blue masks.
const DWORD kMasks565[3] = {0xF800, 0x07E0, 0x001F};

bool TopDown(PatternCoding coding)
{
    return coding == PatternCoding::Rgb24TopDown || coding == PatternCoding::Rgb32TopDown ||
           coding == PatternCoding::Rgb565TopDown;
}

// Whether an alternating clip's frame n is the pattern's mirror image: the last is the pattern.
bool MirroredFrame(int n, int frames)
{
    return (frames - 1 - n) % 2 != 0;
}

// One frame of the pattern, or of its mirror image, in 8, 16 (5-6-5), 24 or 32 bits per pixel, its
// rows from the bottom or the top.
long FillPattern(BYTE* data, SIZE size, int bytesPerPixel, bool topDown, bool mirrored)
{
    const long stride = (size.cx * bytesPerPixel + 3) & ~3L;
    for (LONG row = 0; row < size.cy; ++row)
    {
        BYTE* line = data + static_cast<size_t>(row) * stride;
        const LONG y = topDown ? row : size.cy - 1 - row;
        for (LONG x = 0; x < size.cx; ++x)
        {
            const DWORD colour = PatternColour(mirrored ? size.cx - 1 - x : x, y, size);
            BYTE* pixel = line + static_cast<size_t>(x) * bytesPerPixel;
            if (bytesPerPixel == 1)
            {
                pixel[0] = kPaletteIndexes[std::find(kPatternColours, kPatternColours + 4, colour) - kPatternColours];
                continue;
            }
            if (bytesPerPixel == 2)
            {
                const WORD packed = static_cast<WORD>(((colour >> 8) & kMasks565[0]) | ((colour >> 5) & kMasks565[1]) |
                                                      ((colour >> 3) & kMasks565[2]));
                pixel[0] = static_cast<BYTE>(packed);
                pixel[1] = static_cast<BYTE>(packed >> 8);
                continue;
            }
            pixel[0] = static_cast<BYTE>(colour);
            pixel[1] = static_cast<BYTE>(colour >> 8);
            pixel[2] = static_cast<BYTE>(colour >> 16);
            if (bytesPerPixel == 4)
                pixel[3] = 0;
        }
    }
    return stride * size.cy;
}

// A black colour table of `entries` after the picture's header.
RGBQUAD* AddColourTable(CMediaType& type, int entries)
{
    BYTE* format = type.ReallocFormatBuffer(sizeof(VIDEOINFOHEADER) + entries * sizeof(RGBQUAD));
    if (format == nullptr)
        return nullptr;
    RGBQUAD* palette = reinterpret_cast<RGBQUAD*>(format + sizeof(VIDEOINFOHEADER));
    ZeroMemory(palette, entries * sizeof(RGBQUAD));
    reinterpret_cast<VIDEOINFOHEADER*>(format)->bmiHeader.biClrUsed = entries;
    return palette;
}

// The colour table after the 8-bit picture's header: the quadrants' colours at their indexes.
bool AddPatternPalette(CMediaType& type)
{
    RGBQUAD* palette = AddColourTable(type, kPaletteEntries);
    if (palette == nullptr)
        return false;
    for (int i = 0; i < 4; ++i)
        palette[kPaletteIndexes[i]] = {static_cast<BYTE>(kPatternColours[i]),
                                       static_cast<BYTE>(kPatternColours[i] >> 8),
                                       static_cast<BYTE>(kPatternColours[i] >> 16), 0};
    return true;
}

// A frame of the Motion JPEG stream: a picture's start and end markers and nothing between.
long FillMjpegFrame(BYTE* data)
{
    const BYTE frame[] = {0xFF, 0xD8, 0xFF, 0xD9};
    CopyMemory(data, frame, sizeof(frame));
    return sizeof(frame);
}

HRESULT PatternPlan(PatternCoding coding, SIZE size, int frames, REFERENCE_TIME frameTime, bool alternating,
                    TestStreamPlan& plan)
{
    const int bytesPerPixel = BytesPerPixel(coding);
    const bool topDown = TopDown(coding);
    plan.samples = frames;
    plan.start = [frameTime](int n) { return n * frameTime; };
    plan.stop = [frameTime](int n) { return (n + 1) * frameTime; };
    if (coding == PatternCoding::Mjpeg)
    {
        plan.bufferSize = 64;
        plan.fill = [](int, BYTE* data, long) { return FillMjpegFrame(data); };
        return MakeVideoType(&plan.type, MEDIASUBTYPE_MJPG, 24, MAKEFOURCC('M', 'J', 'P', 'G'), size.cx, size.cy,
                             frameTime);
    }
    if (coding == PatternCoding::RunLengthAt4Bits)
    {
        // Each frame an empty run-length picture: its end code alone.
        plan.bufferSize = 64;
        plan.fill = [](int, BYTE* data, long) {
            data[0] = 0;
            data[1] = 1;
            return 2L;
        };
        GUID subtype = MEDIASUBTYPE_MJPG;
        subtype.Data1 = BI_RLE8;
        const HRESULT hr = MakeVideoType(&plan.type, subtype, 4, BI_RLE8, size.cx, size.cy, frameTime);
        return SUCCEEDED(hr) && !AddColourTable(plan.type, kFourBitEntries) ? E_OUTOFMEMORY : hr;
    }
    const GUID& subtype = bytesPerPixel == 1   ? MEDIASUBTYPE_RGB8
                          : bytesPerPixel == 2 ? MEDIASUBTYPE_RGB565
                          : bytesPerPixel == 4 ? MEDIASUBTYPE_RGB32
                                               : MEDIASUBTYPE_RGB24;
    const bool masked = bytesPerPixel == 2;
    HRESULT hr =
        MakeVideoType(&plan.type, subtype, static_cast<WORD>(bytesPerPixel * 8), masked ? BI_BITFIELDS : BI_RGB,
                      size.cx, topDown ? -size.cy : size.cy, frameTime, masked ? kMasks565 : nullptr);
    if (SUCCEEDED(hr) && bytesPerPixel == 1 && !AddPatternPalette(plan.type))
        hr = E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    plan.bufferSize = static_cast<long>(plan.type.GetSampleSize());
    plan.fill = [size, bytesPerPixel, topDown, alternating, frames](int n, BYTE* data, long) {
        return FillPattern(data, size, bytesPerPixel, topDown, alternating && MirroredFrame(n, frames));
    };
    return S_OK;
}

const DWORD kSoundRate = 8000;

// Silence as long as the pictures, one sample of it beside each picture: each ends at the sound
// sample nearest its picture's end.
HRESULT SoundPlan(int frames, REFERENCE_TIME frameTime, TestStreamPlan& plan)
{
    const auto samplesBefore = [frameTime](int n) {
        return static_cast<long>((n * frameTime * kSoundRate + 5000000) / 10000000);
    };
    const auto timeOf = [](long sample) { return static_cast<REFERENCE_TIME>(sample) * 10000000 / kSoundRate; };
    plan.samples = frames;
    plan.bufferSize = samplesBefore(1) + 1;
    plan.fill = [samplesBefore](int n, BYTE* data, long) {
        const long bytes = samplesBefore(n + 1) - samplesBefore(n);
        FillMemory(data, bytes, 0x80);
        return bytes;
    };
    plan.start = [samplesBefore, timeOf](int n) { return timeOf(samplesBefore(n)); };
    plan.stop = [samplesBefore, timeOf](int n) { return timeOf(samplesBefore(n + 1)); };
    return MakePcmType(&plan.type, kSoundRate, 1, 8);
}

HRESULT WritePattern(const std::wstring& path, PatternCoding coding, SIZE size, int frames, REFERENCE_TIME frameTime,
                     bool alternating, bool withSound)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> mux;
    ComPtr<IFileSinkFilter> sink;
    TestStreamPlan plan;
    HRESULT hr = PatternPlan(coding, size, frames, frameTime, alternating, plan);
    if (SUCCEEDED(hr))
        hr = CTestPushSource::Create(plan, source.Receive());
    if (SUCCEEDED(hr))
        hr = CreateFilter(CAviMux::CreateInstance, mux);
    if (SUCCEEDED(hr))
        hr = mux.As(IID_IFileSinkFilter, sink);
    if (SUCCEEDED(hr))
        hr = sink->SetFileName(path.c_str(), nullptr);
    if (SUCCEEDED(hr))
        hr = graph.Add(source.Get(), L"pattern");
    if (SUCCEEDED(hr))
        hr = graph.Add(mux.Get(), L"mux");
    IBaseFilter* last = source.Get();
    ComPtr<IBaseFilter> encoder;
    if (SUCCEEDED(hr) && coding == PatternCoding::Kscr)
    {
        hr = CreateKscrEncoder(encoder);
        if (SUCCEEDED(hr))
            hr = graph.Add(encoder.Get(), L"encoder");
        if (SUCCEEDED(hr))
            hr = graph.ConnectDirect(source.Get(), encoder.Get());
        last = encoder.Get();
    }
    if (SUCCEEDED(hr))
        hr = graph.ConnectDirect(last, mux.Get());
    ComPtr<IBaseFilter> sound;
    if (SUCCEEDED(hr) && withSound)
    {
        TestStreamPlan soundPlan;
        hr = SoundPlan(frames, frameTime, soundPlan);
        if (SUCCEEDED(hr))
            hr = CTestPushSource::Create(soundPlan, sound.Receive());
        if (SUCCEEDED(hr))
            hr = graph.Add(sound.Get(), L"sound");
        if (SUCCEEDED(hr))
            hr = graph.ConnectDirect(sound.Get(), mux.Get());
    }
    if (SUCCEEDED(hr))
        hr = graph.RunToCompletion(60000);
    return hr;
}

bool IsBlack(DWORD pixel)
{
    return ((pixel >> 16) & 0xFF) < 0x18 && ((pixel >> 8) & 0xFF) < 0x18 && (pixel & 0xFF) < 0x18;
}

bool Near(DWORD pixel, DWORD colour)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

const char* PatternCodingName(PatternCoding coding)
{
    switch (coding)
    {
    case PatternCoding::Rgb24:
        return "RGB24";
    case PatternCoding::Rgb24TopDown:
        return "RGB24 top-down";
    case PatternCoding::Rgb32:
        return "RGB32";
    case PatternCoding::Rgb32TopDown:
        return "RGB32 top-down";
    case PatternCoding::Rgb565TopDown:
        return "RGB565 top-down";
    case PatternCoding::Kscr:
        return "KSCR";
    case PatternCoding::Rgb8:
        return "RGB8";
    case PatternCoding::Mjpeg:
        return "MJPG";
    case PatternCoding::RunLengthAt4Bits:
        return "run-length code at 4 bits";
    }
    return "?";
}

bool WritePatternClip(const std::wstring& path, PatternCoding coding, SIZE size, int frames, double frameSeconds,
                      bool alternating, bool withSound)
{
    RegisterModules();
    const REFERENCE_TIME frameTime = static_cast<REFERENCE_TIME>(frameSeconds * 10000000.0);
    const HRESULT hr = WritePattern(path, coding, size, frames, frameTime, alternating, withSound);
    EXPECT_HRESULT_SUCCEEDED(hr) << PatternCodingName(coding) << " " << size.cx << "x" << size.cy;
    return SUCCEEDED(hr);
}

DWORD AlternatingPatternColour(int n, int frames, SIZE size, LONG x, LONG y)
{
    return PatternColour(MirroredFrame(n, frames) ? size.cx - 1 - x : x, y, size);
}

RECT KeptShape(SIZE area, SIZE picture)
{
    SIZE size = {area.cx, MulDiv(area.cx, picture.cy, picture.cx)};
    if (size.cy > area.cy)
        size = {MulDiv(area.cy, picture.cx, picture.cy), area.cy};
    const LONG left = (area.cx - size.cx) / 2;
    const LONG top = (area.cy - size.cy) / 2;
    return {left, top, left + size.cx, top + size.cy};
}

std::string PatternMismatch(const std::vector<DWORD>& pixels, int width, const RECT& picture, const RECT* covered)
{
    if (width <= 0 || pixels.empty())
        return "no pixels";
    const LONG height = static_cast<LONG>(pixels.size() / static_cast<size_t>(width));
    const SIZE size = {picture.right - picture.left, picture.bottom - picture.top};
    const LONG middleX = picture.left + size.cx / 2;
    const LONG middleY = picture.top + size.cy / 2;
    auto within1 = [](LONG a, LONG b) { return std::abs(a - b) <= 1; };
    RECT coloured = {width, height, 0, 0};
    long wrongInside = 0;
    long wrongOutside = 0;
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
        {
            const DWORD pixel = pixels[static_cast<size_t>(y) * width + x];
            if (!IsBlack(pixel))
            {
                coloured.left = std::min(coloured.left, x);
                coloured.top = std::min(coloured.top, y);
                coloured.right = std::max(coloured.right, x + 1);
                coloured.bottom = std::max(coloured.bottom, y + 1);
            }
            if (within1(x, picture.left) || within1(x, picture.right) || within1(y, picture.top) ||
                within1(y, picture.bottom) || within1(x, middleX) || within1(y, middleY))
                continue;
            const POINT p = {x, y};
            if (covered && PtInRect(covered, p))
                continue;
            if (!PtInRect(&picture, p))
                wrongOutside += !IsBlack(pixel);
            else
                wrongInside += !Near(pixel, PatternColour(x - picture.left, y - picture.top, size));
        }
    if (wrongInside == 0 && wrongOutside == 0)
        return "";
    return "expected the picture at " + Text(picture) + ", colour shows at " + Text(coloured) + "; " +
           std::to_string(wrongInside) + " pixels of the picture are wrong, " + std::to_string(wrongOutside) +
           " outside it are not black";
}

std::string ClientPatternMismatch(HWND window, SIZE picture)
{
    RECT client;
    GetClientRect(window, &client);
    return PatternMismatch(ClientPixels(window, true), client.right, KeptShape({client.right, client.bottom}, picture));
}

std::string ClientPictureMismatch(HWND window, SIZE picture, const PictureColours& colours)
{
    RECT client;
    GetClientRect(window, &client);
    const std::vector<DWORD> pixels = ClientPixels(window, true);
    if (client.right <= 0 || picture.cx <= 0 || picture.cy <= 0 || pixels.empty())
        return "no pixels";
    const RECT shown = KeptShape({client.right, client.bottom}, picture);
    const LONG width = shown.right - shown.left;
    const LONG height = shown.bottom - shown.top;
    // The picture's pixel a point of the area shows, from its place in the picture's rectangle.
    auto sourceX = [&](LONG x) {
        return std::min(std::max((x - shown.left) * picture.cx / width, 0L), picture.cx - 1);
    };
    auto sourceY = [&](LONG y) {
        return std::min(std::max((y - shown.top) * picture.cy / height, 0L), picture.cy - 1);
    };
    long wrongInside = 0;
    long wrongOutside = 0;
    long judged = 0;
    for (LONG y = 0; y < client.bottom; ++y)
        for (LONG x = 0; x < client.right; ++x)
        {
            const DWORD pixel = pixels[static_cast<size_t>(y) * client.right + x];
            RECT around = {shown.left - 1, shown.top - 1, shown.right + 1, shown.bottom + 1};
            const POINT p = {x, y};
            if (!PtInRect(&around, p))
            {
                wrongOutside += !IsBlack(pixel);
                continue;
            }
            around = {shown.left + 1, shown.top + 1, shown.right - 1, shown.bottom - 1};
            if (!PtInRect(&around, p))
                continue;
            const DWORD colour = colours(sourceX(x), sourceY(y));
            bool even = true;
            for (LONG dy = -1; dy <= 1 && even; ++dy)
                for (LONG dx = -1; dx <= 1 && even; ++dx)
                    even = colours(sourceX(x + dx), sourceY(y + dy)) == colour;
            if (!even)
                continue;
            ++judged;
            wrongInside += !Near(pixel, colour);
        }
    if (judged > 0 && wrongInside == 0 && wrongOutside == 0)
        return "";
    return "expected the picture at " + Text(shown) + "; " + std::to_string(wrongInside) + " of " +
           std::to_string(judged) + " pixels judged in it are wrong, " + std::to_string(wrongOutside) +
           " outside it are not black";
}

std::string AwaitedClientPictureMismatch(HWND window, SIZE picture, const PictureColours& colours, DWORD waitMs)
{
    std::string mismatch;
    WaitUntil(
        [&] {
            mismatch = ClientPictureMismatch(window, picture, colours);
            return mismatch.empty();
        },
        waitMs);
    return mismatch;
}
