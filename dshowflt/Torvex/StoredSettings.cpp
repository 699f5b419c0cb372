/*
 * Converts the capture settings between typed values and their stored forms, with every number
 * crossing as a 32-bit word. A stream record is split into words, each setting that has limits
 * passes its own check, and the caller's struct is assigned in one go; writing reverses this
 * without checking. The memory block is moved as plain words with no check here, and an INI value
 * becomes the same kind of word, a fraction being carried as its float's bits. The functions keep
 * no state between calls, and the caller owns each buffer.
 */
#include "StoredSettings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The stream record's fields by their place, 4 bytes each.
enum StreamRecordField : size_t
{
    kLeft,
    kTop,
    kRight,
    kBottom,
    kCursorIcon,
    kFrameRate,
    kEnableRegion,
    kShowCursor,
    kShowPanWindow,
    kShowCrossLines,
    kShowXYPosInfo,
    kShowWHInfo,
    kTrackWindow,
    kFillColor,
    kNotifyCallback,
    kOnSourceClose,
    kOnSourceMinimize,
    kOnSourceAreaChange,
    kWindowCaptureOption,
    kStreamRecordFields
};

// The last enumerator counts the fields: 19 * 4 = 76. A field added without changing the record
// size stops the build, but two names swapped would not, and that would silently exchange their
// stored values.
static_assert(kStreamRecordFields * 4 == kStreamRecordBytes, "every field of the stream record is named");

uint32_t Read32(const uint8_t* p)
{
    // Built by shifts, so neither the host's byte order nor the pointer's alignment matters. Each
    // byte is widened to unsigned first, because a top byte of 0x80 or more shifted by 24 would
    // overflow a signed int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void Write32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t FloatBits(float f)
{
    uint32_t bits;
    // Copying the bytes is the defined way to see a float as an integer; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsToFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

int32_t StoredCursor(uint32_t stored)
{
    // A stored value above INT32_MAX turns negative here and fails the first range test. So 0 to
    // 14 pass as they stand, while 15 or 0xFFFFFFFF reads as 13.
    const auto icon = static_cast<int32_t>(stored);
    const bool known = (icon >= 0 && icon <= kCursorLastStock) || icon == kCursorActual || icon == kCursorCustom;
    return known ? icon : kCursorActual;
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A whole number's text, read in 64 bits and held to 32 once it leaves their range.
int32_t WholeNumber(const char* text)
{
    while (IsSpace(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // The negative limit is one larger, 2147483648, and is negated in 64 bits because that
    // magnitude does not fit in an int32_t.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t magnitude = 0;
    // Capping after each digit keeps the product far inside 64 bits however long the text is, and
    // a capped magnitude stays at the limit: "2147483648" gives 2147483647.
    for (; *text >= '0' && *text <= '9'; ++text)
        magnitude = std::min<int64_t>(magnitude * 10 + (*text - '0'), limit);
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// A decimal fraction's text as a float; beyond the float's range, an infinity of its sign.
float Fraction(const char* text)
{
    const double value = std::strtod(text, nullptr);
    // Converting a double outside the float's range is undefined, so both ends are handled before
    // the cast. A NaN fails both tests and passes on as a NaN.
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

} // namespace

float ClampFrameRate(float rate)
{
    // Written as a negation because NaN fails every ordered comparison; testing rate < 0.1f would
    // let it through both limits.
    if (!(rate >= 0.1f))
        return 0.1f;
    if (rate > 30.0f)
        return 30.0f;
    return rate;
}

int32_t StoredEnumeration(uint32_t stored, int32_t highest, int32_t missing)
{
    // One unsigned comparison covers both ends, since a negative value is stored as 0x80000000 or
    // more. It relies on highest not being negative. With highest 2 and missing 1, a stored 2
    // stays 2 and a stored 3 gives 1.
    return stored <= static_cast<uint32_t>(highest) ? static_cast<int32_t>(stored) : missing;
}

bool ReadStreamRecordSettings(const uint8_t* bytes, size_t size, const StoredRegionReach& reach,
                              StreamRecordSettings* settings)
{
    // Bytes beyond the record's 76 are ignored, not refused.
    if (bytes == nullptr || size < kStreamRecordBytes)
        return false;
    uint32_t field[kStreamRecordFields];
    for (size_t i = 0; i < kStreamRecordFields; ++i)
        field[i] = Read32(bytes + 4 * i);
    StreamRecordSettings read;
    // Each edge is checked alone, so a left edge beyond its right one passes here;
    // HoldRegionToScreen is what puts the pair in order.
    read.region = {StoredRegionEdge(field[kLeft], reach.spanX, 0), StoredRegionEdge(field[kTop], reach.spanY, 0),
                   StoredRegionEdge(field[kRight], reach.spanX, reach.screenRight),
                   StoredRegionEdge(field[kBottom], reach.spanY, reach.screenBottom)};
    read.cursorIcon = StoredCursor(field[kCursorIcon]);
    read.frameRate = ClampFrameRate(BitsToFloat(field[kFrameRate]));
    // Flags lose their stored form: 0xFFFFFFFF reads as on and is written back as 1.
    read.enableRegion = field[kEnableRegion] != 0;
    read.showCursor = field[kShowCursor] != 0;
    read.showPanWindow = field[kShowPanWindow] != 0;
    read.showCrossLines = field[kShowCrossLines] != 0;
    read.showXYPosInfo = field[kShowXYPosInfo] != 0;
    read.showWHInfo = field[kShowWHInfo] != 0;
    read.trackWindow = field[kTrackWindow] != 0;
    read.fillColor = field[kFillColor];
    read.notifyCallback = static_cast<int32_t>(field[kNotifyCallback]);
    read.onSourceClose = StoredEnumeration(field[kOnSourceClose], kSourceCloseHighest, kSourceCloseMissing);
    read.onSourceMinimize = StoredEnumeration(field[kOnSourceMinimize], kSourceMinimizeHighest, kSourceMinimizeMissing);
    read.onSourceAreaChange =
        StoredEnumeration(field[kOnSourceAreaChange], kSourceAreaChangeHighest, kSourceAreaChangeMissing);
    read.windowCaptureOption =
        StoredEnumeration(field[kWindowCaptureOption], kWindowCaptureOptionHighest, kWindowCaptureOptionMissing);
    *settings = read;
    return true;
}

void WriteStreamRecordSettings(const StreamRecordSettings& settings, uint8_t* record)
{
    // The array starts uninitialised, so a field added to the record needs its own assignment
    // below, or stray memory would be written out.
    uint32_t field[kStreamRecordFields];
    field[kLeft] = static_cast<uint32_t>(settings.region.left);
    field[kTop] = static_cast<uint32_t>(settings.region.top);
    field[kRight] = static_cast<uint32_t>(settings.region.right);
    field[kBottom] = static_cast<uint32_t>(settings.region.bottom);
    field[kCursorIcon] = static_cast<uint32_t>(settings.cursorIcon);
    field[kFrameRate] = FloatBits(settings.frameRate);
    field[kEnableRegion] = settings.enableRegion ? 1 : 0;
    field[kShowCursor] = settings.showCursor ? 1 : 0;
    field[kShowPanWindow] = settings.showPanWindow ? 1 : 0;
    field[kShowCrossLines] = settings.showCrossLines ? 1 : 0;
    field[kShowXYPosInfo] = settings.showXYPosInfo ? 1 : 0;
    field[kShowWHInfo] = settings.showWHInfo ? 1 : 0;
    field[kTrackWindow] = settings.trackWindow ? 1 : 0;
    field[kFillColor] = settings.fillColor;
    field[kNotifyCallback] = static_cast<uint32_t>(settings.notifyCallback);
    field[kOnSourceClose] = static_cast<uint32_t>(settings.onSourceClose);
    field[kOnSourceMinimize] = static_cast<uint32_t>(settings.onSourceMinimize);
    field[kOnSourceAreaChange] = static_cast<uint32_t>(settings.onSourceAreaChange);
    field[kWindowCaptureOption] = static_cast<uint32_t>(settings.windowCaptureOption);
    for (size_t i = 0; i < kStreamRecordFields; ++i)
        Write32(record + 4 * i, field[i]);
}

// Taking the array by reference makes the compiler enforce its 23 elements. On false, values is
// left as it was.
bool ReadSettingsBlock(const uint8_t* bytes, size_t size, uint32_t (&values)[kSettingsBlockFields])
{
    if (bytes == nullptr || size < kSettingsBlockBytes)
        return false;
    for (size_t i = 0; i < kSettingsBlockFields; ++i)
        values[i] = Read32(bytes + 4 * i);
    return true;
}

void WriteSettingsBlock(const uint32_t (&values)[kSettingsBlockFields], uint8_t* block)
{
    for (size_t i = 0; i < kSettingsBlockFields; ++i)
        Write32(block + 4 * i, values[i]);
}

bool ReadSettingText(const char* text, SettingText form, uint32_t* value)
{
    // Only an empty text fails; one without digits, such as "abc", succeeds as a whole number 0.
    if (text == nullptr || text[0] == '\0')
        return false;
    *value = form == SettingText::Fraction ? FloatBits(Fraction(text)) : static_cast<uint32_t>(WholeNumber(text));
    return true;
}

void WriteSettingText(uint32_t value, SettingText form, char (&text)[kSettingTextChars])
{
    // The longest finite float needs a sign, 39 digits, a point and six decimals, 47 characters,
    // so it fits the buffer with its end.
    if (form == SettingText::Fraction)
        std::snprintf(text, sizeof text, "%f", static_cast<double>(BitsToFloat(value)));
    else
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(static_cast<int32_t>(value)));
}
