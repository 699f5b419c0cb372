// The capture settings' stored forms read from and written to bytes and text: the
// persistent-stream record, the memory block and one value of an INI section. Every field is a
// little-endian 32-bit value. Portable: the filter and the fuzz target of its stored forms read
// them through the same functions, so what a graph file, a client's block or an INI file hands
// in reaches the filter only through these checks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "RegionLimits.h"

constexpr size_t kStreamRecordBytes = 76;
constexpr size_t kSettingsBlockFields = 23;
constexpr size_t kSettingsBlockBytes = kSettingsBlockFields * 4;

// The stored enumerations as the filter's type library numbers them: the highest value each
// takes and the value one outside its range reads as.
constexpr int32_t kCursorLastStock = 12;
constexpr int32_t kCursorActual = 13;
constexpr int32_t kCursorCustom = 14;
constexpr int32_t kSourceCloseHighest = 2;
constexpr int32_t kSourceCloseMissing = 1;
constexpr int32_t kSourceMinimizeHighest = 3;
constexpr int32_t kSourceMinimizeMissing = 2;
constexpr int32_t kSourceAreaChangeHighest = 1;
constexpr int32_t kSourceAreaChangeMissing = 0;
constexpr int32_t kWindowCaptureOptionHighest = 1;
constexpr int32_t kWindowCaptureOptionMissing = 0;

// Frame rates are kept within 0.1 and 30 frames per second (NaN gives the lower limit).
float ClampFrameRate(float rate);

// A stored enumeration: a value above highest, or negative, reads as missing.
int32_t StoredEnumeration(uint32_t stored, int32_t highest, int32_t missing);

// What the stored region edges are read against: the virtual screen's width and height (an
// edge further than that from the origin is out of range) and the primary screen's right and
// bottom edges (the values a right or bottom edge out of range reads as).
struct StoredRegionReach
{
    int32_t spanX;
    int32_t spanY;
    int32_t screenRight;
    int32_t screenBottom;
};

// The persistent-stream record's settings, in its order. Read, every value is one the filter
// takes as it stands.
struct StreamRecordSettings
{
    RegionEdges region;
    int32_t cursorIcon;
    float frameRate;
    bool enableRegion;
    bool showCursor;
    bool showPanWindow;
    bool showCrossLines;
    bool showXYPosInfo;
    bool showWHInfo;
    bool trackWindow;
    uint32_t fillColor;
    int32_t notifyCallback;
    int32_t onSourceClose;
    int32_t onSourceMinimize;
    int32_t onSourceAreaChange;
    int32_t windowCaptureOption;
};

// Reads the record from `size` bytes: false, and *settings untouched, when fewer than
// kStreamRecordBytes are given. A region edge out of range reads as its missing value (0 for
// left and top, the screen's edge for right and bottom), an enumeration outside its range as
// its missing value, a cursor the filter has no stock cursor for as the actual cursor, the frame
// rate held to its limits and a flag as on when it is not 0.
bool ReadStreamRecordSettings(const uint8_t* bytes, size_t size, const StoredRegionReach& reach,
                              StreamRecordSettings* settings);

// Writes the record's kStreamRecordBytes bytes: flags as 1 and 0, the frame rate as a float's
// bits.
void WriteStreamRecordSettings(const StreamRecordSettings& settings, uint8_t* record);

// The memory block's values in its order: false when fewer than kSettingsBlockBytes are given.
// The filter's setters check each value as it is applied, a refused one leaving its setting.
bool ReadSettingsBlock(const uint8_t* bytes, size_t size, uint32_t (&values)[kSettingsBlockFields]);
void WriteSettingsBlock(const uint32_t (&values)[kSettingsBlockFields], uint8_t* block);

// How a setting's 32-bit value is written as INI text: a whole number, or the frame rate as a
// decimal fraction.
enum class SettingText
{
    Integer,
    Fraction
};

// The largest text WriteSettingText writes, its end included.
constexpr size_t kSettingTextChars = 64;

// One INI value as the import hands it to a setter: false for an empty text, which ends the
// import. A whole number reads as the C library's decimal conversion reads it (white space, a
// sign, the digits up to the first other character; 0 without digits), held to 32 bits; a
// fraction as a decimal floating-point text, its value as a float's bits, beyond the float's
// range as an infinity of its sign.
bool ReadSettingText(const char* text, SettingText form, uint32_t* value);

// The text the export writes for a value: its signed value, or the float its bits hold with six
// decimals.
void WriteSettingText(uint32_t value, SettingText form, char (&text)[kSettingTextChars]);
