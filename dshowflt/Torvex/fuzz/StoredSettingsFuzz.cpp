// Fuzz entry for the capture settings' stored forms, read as the filter reads them. The first
// byte chooses the form:
//   0  the persistent-stream record: two bytes each for the virtual screen's width and height
//      and the screen's right and bottom edges, then the record as a graph file holds it;
//   1  the memory block a client hands in;
//   2  one INI value: the rest as the text the section's reader gives (79 characters at most,
//      up to the first NUL), read as a whole number and as the frame rate.
// A record that reads holds only values the filter takes, and is written and read again to the
// same settings; a block reads to its own bytes; an INI value reads as the C library's
// conversion reads it, and reads again the same (the frame rate within its six decimals) once
// written as the export writes it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RegionLimits.h"
#include "StoredSettings.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool InEnumeration(int32_t value, int32_t highest)
{
    return value >= 0 && value <= highest;
}

bool SameSettings(const StreamRecordSettings& a, const StreamRecordSettings& b)
{
    return a.region.left == b.region.left && a.region.top == b.region.top && a.region.right == b.region.right &&
           a.region.bottom == b.region.bottom && a.cursorIcon == b.cursorIcon && a.frameRate == b.frameRate &&
           a.enableRegion == b.enableRegion && a.showCursor == b.showCursor && a.showPanWindow == b.showPanWindow &&
           a.showCrossLines == b.showCrossLines && a.showXYPosInfo == b.showXYPosInfo && a.showWHInfo == b.showWHInfo &&
           a.trackWindow == b.trackWindow && a.fillColor == b.fillColor && a.notifyCallback == b.notifyCallback &&
           a.onSourceClose == b.onSourceClose && a.onSourceMinimize == b.onSourceMinimize &&
           a.onSourceAreaChange == b.onSourceAreaChange && a.windowCaptureOption == b.windowCaptureOption;
}

void StreamRecord(const uint8_t* data, size_t size)
{
    if (size < 8)
        return;
    // A screen is at least one pixel and lies within the virtual screen.
    StoredRegionReach reach;
    reach.spanX = 1 + Read16(data) % 0x7FFF;
    reach.spanY = 1 + Read16(data + 2) % 0x7FFF;
    reach.screenRight = 1 + Read16(data + 4) % reach.spanX;
    reach.screenBottom = 1 + Read16(data + 6) % reach.spanY;
    // An exact-size copy, so a read past the bytes given shows under the sanitizers.
    const std::vector<uint8_t> record(data + 8, data + size);
    StreamRecordSettings settings;
    if (!ReadStreamRecordSettings(record.data(), record.size(), reach, &settings))
    {
        Require(record.size() < kStreamRecordBytes);
        return;
    }
    Require(RegionEdgeInRange(settings.region.left, reach.spanX) &&
            RegionEdgeInRange(settings.region.right, reach.spanX));
    Require(RegionEdgeInRange(settings.region.top, reach.spanY) &&
            RegionEdgeInRange(settings.region.bottom, reach.spanY));
    Require(InEnumeration(settings.cursorIcon, kCursorCustom));
    Require(settings.frameRate >= 0.1f && settings.frameRate <= 30.0f);
    Require(InEnumeration(settings.onSourceClose, kSourceCloseHighest));
    Require(InEnumeration(settings.onSourceMinimize, kSourceMinimizeHighest));
    Require(InEnumeration(settings.onSourceAreaChange, kSourceAreaChangeHighest));
    Require(InEnumeration(settings.windowCaptureOption, kWindowCaptureOptionHighest));
    // The filter holds the region read to the screen and takes its width and height in 32 bits.
    const RegionEdges held = HoldRegionToScreen(settings.region, reach.screenRight, reach.screenBottom);
    Require(held.right - held.left > 0 && held.bottom - held.top > 0);

    uint8_t written[kStreamRecordBytes];
    WriteStreamRecordSettings(settings, written);
    StreamRecordSettings again;
    Require(ReadStreamRecordSettings(written, sizeof written, reach, &again));
    Require(SameSettings(settings, again));
}

void SettingsBlock(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> block(data, data + size);
    uint32_t values[kSettingsBlockFields];
    if (!ReadSettingsBlock(block.data(), block.size(), values))
    {
        Require(block.size() < kSettingsBlockBytes);
        return;
    }
    uint8_t written[kSettingsBlockBytes];
    WriteSettingsBlock(values, written);
    Require(std::memcmp(written, block.data(), sizeof written) == 0);
}

// The C library's reading of a whole number, held to 32 bits.
int32_t LibraryWholeNumber(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float Float(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint32_t Bits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

void IniValue(const uint8_t* data, size_t size)
{
    // The section's reader gives at most 79 characters and ends the text at a NUL.
    const size_t length = size < 79 ? size : 79;
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), length));
    uint32_t whole = 0;
    if (!ReadSettingText(text.c_str(), SettingText::Integer, &whole))
    {
        Require(text.empty());
        return;
    }
    Require(static_cast<int32_t>(whole) == LibraryWholeNumber(text));
    char written[kSettingTextChars];
    WriteSettingText(whole, SettingText::Integer, written);
    uint32_t again = 0;
    Require(ReadSettingText(written, SettingText::Integer, &again) && again == whole);

    // The frame rate's setter holds it to its limits; the export writes the held rate.
    uint32_t bits = 0;
    Require(ReadSettingText(text.c_str(), SettingText::Fraction, &bits));
    const float rate = ClampFrameRate(Float(bits));
    WriteSettingText(Bits(rate), SettingText::Fraction, written);
    Require(ReadSettingText(written, SettingText::Fraction, &again));
    Require(std::fabs(Float(again) - rate) <= 4e-6f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    switch (data[0] % 3)
    {
    case 0:
        StreamRecord(data + 1, size - 1);
        break;
    case 1:
        SettingsBlock(data + 1, size - 1);
        break;
    default:
        IniValue(data + 1, size - 1);
        break;
    }
    return 0;
}
