// The four stored forms of the capture settings: the registry key, the persistent-stream
// record, an INI section and the memory block.
#include "CScrCapPin.h"

#include <stddef.h>
#include <string.h>

#include "MemoryAccess.h"
#include "RegionLimits.h"
#include "StoredSettings.h"
#include "WindowGeometry.h"

static_assert(kStreamRecordBytes == SCRCAP_STREAM_RECORD_SIZE, "the stream record is the portable reader's");
static_assert(kSettingsBlockBytes == sizeof(SCRCAP_SETTINGS_BLOCK), "the memory block is the portable reader's");
// The portable reader keeps its own copies of these limits and fallbacks. Changing an enumeration
// on one side only stops the build here, instead of letting stored values be read with the wrong
// meaning.
static_assert(kCursorLastStock == CURSOR_HELP && kCursorActual == CURSOR_ACTUAL && kCursorCustom == CURSOR_CUSTOM,
              "the stored cursors are the type library's");
static_assert(kSourceCloseHighest == CLOSE_FILL_COLOR && kSourceCloseMissing == CLOSE_CONTINUE_FROM_LAST_POS,
              "the stored reaction to a closed source is the type library's");
static_assert(kSourceMinimizeHighest == MINIMIZE_FILL_COLOR &&
                  kSourceMinimizeMissing == MINIMIZE_CONTINUE_FROM_LAST_POS,
              "the stored reaction to a minimized source is the type library's");
static_assert(kSourceAreaChangeHighest == AREACHANGE_FILL_UNCOVERED_AREA &&
                  kSourceAreaChangeMissing == AREACHANGE_CAPTURE_OTHER_WINDOWS,
              "the stored reaction to a changed source area is the type library's");
static_assert(kWindowCaptureOptionHighest == CAPTUREOPTION_ALL_WINDOW &&
                  kWindowCaptureOptionMissing == CAPTUREOPTION_VISIBLE_WINDOW,
              "the stored window capture option is the type library's");

namespace {

const char kRegistryKey[] = "SOFTWARE\\Kova Technologies, Inc.\\DShow\\Filters\\Torvex";

// Any non-zero BOOL becomes exactly 1, so the registry holds just 0 or 1 for a flag.
DWORD Flag01(BOOL b)
{
    return b ? 1 : 0;
}

// VARIANT_TRUE is -1, so a stored 1 has to be translated rather than cast; cast directly it would
// differ from VARIANT_TRUE in a comparison.
VARIANT_BOOL FlagToVariant(LONG v)
{
    return v != 0 ? VARIANT_TRUE : VARIANT_FALSE;
}

// Copies the bit pattern instead of converting the number, which keeps fractions: 10.0f becomes
// 0x41200000, not 10. memcpy avoids reading a float through a pointer to another type.
DWORD FloatBits(float f)
{
    DWORD bits;
    memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The reverse of FloatBits. Every bit pattern is accepted, including those that are not a number,
// so limiting the result is left to whoever receives it.
float BitsToFloat(DWORD bits)
{
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

// Reads one REG_DWORD value; the missing value when it cannot be read.
DWORD ReadDword(HKEY hKey, const char* pszName, DWORD dwMissing)
{
    // The size goes in as the room available and comes back as the length stored. A longer value
    // fails the query, and a shorter one or one of another type is caught by the two checks after
    // it.
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueExA(hKey, pszName, NULL, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return dwMissing;
    return value;
}

// A stored enumeration outside its range reads as its missing value.
template <class E>
E StoredEnum(DWORD value, E highest, E missing)
{
    return static_cast<E>(StoredEnumeration(value, highest, missing));
}

} // namespace

// Screen position of the captured picture's top left corner. Subtracting the accumulated resize
// cancels a dragged edge, so the picture does not shift: a left edge dragged from 100 to 120 gives
// a previous rectangle at 120 and a resize of 20, and the origin stays at 100. FillUncoveredStrips
// then paints the 20 columns that the window has left.
POINT CScrCapPin::SourceOrigin() const
{
    POINT pt = {m_rcPreviousRect.left + m_lInitLeftOverlay - m_WindowOffsets.nLeftResize,
                m_rcPreviousRect.top + m_lInitTopOverlay - m_WindowOffsets.nTopResize};
    return pt;
}

// Turns the edges, which are kept relative to the source, into screen coordinates. With the origin
// at (100, 50) and edges 10, 20, 210, 120 the result is 110, 70, 310, 170. When the region is off,
// left and top stay at 100 and 50, while right and bottom are still taken from the edges.
RECT CScrCapPin::ScreenRectangle() const
{
    const POINT origin = SourceOrigin();
    const RECT rc = {origin.x + (m_bEnableRgn ? m_lLeft : 0), origin.y + (m_bEnableRgn ? m_lTop : 0),
                     origin.x + m_lRight, origin.y + m_lBottom};
    return rc;
}

// Limits the source size and the region edges to the screen. It does not touch m_lRgnWidth and
// m_lRgnHeight, so a caller has to compute them again afterwards, as both readers in this file do.
void CScrCapPin::ValidateCoordinates()
{
    const RECT screen = ScreenRect();
    if (m_lSourceWidth > screen.right)
        m_lSourceWidth = screen.right;
    if (m_lSourceHeight > screen.bottom)
        m_lSourceHeight = screen.bottom;
    const RegionEdges held = HoldRegionToScreen({m_lLeft, m_lTop, m_lRight, m_lBottom}, screen.right, screen.bottom);
    m_lLeft = held.left;
    m_lTop = held.top;
    m_lRight = held.right;
    m_lBottom = held.bottom;
}

// Restores the settings from the registry key, or sets defaults when the key cannot be opened.
// Both branches must leave the edges, the region size and the visible rectangle agreeing with one
// another, because the bitmap header is rebuilt at the end.
void CScrCapPin::ReadConfigFromRegistry()
{
    CAutoLock lock(&m_cSharedLock);
    // The source starts as the full screen whatever CaptSource value is stored. This fits the
    // stored edges, which WriteConfigToRegistry saves in screen coordinates.
    m_CaptSource = CAPTURE_FULLSCREEN;
    const RECT screen = ScreenRect();
    HKEY hKey = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
    {
        // Without the key only the members assigned in this branch are reset. The display flags,
        // the fill colour and the reactions to source changes keep the values they already had.
        m_lWndHandle = 0;
        m_hCursorIcon = LoadCursor(NULL, IDC_ARROW);
        m_CursorIcon = CURSOR_ACTUAL;
        m_fFrameRate = 10.0f;
        m_lLeft = 0;
        m_lTop = 0;
        m_lRight = screen.right;
        m_lBottom = screen.bottom;
        m_hCustomCursor = NULL;
        // With no stored region, the region and the source are both the full screen and so share
        // one size.
        m_lRgnWidth = m_lSourceWidth = m_lRight - m_lLeft;
        m_lRgnHeight = m_lSourceHeight = m_lBottom - m_lTop;
        SetRect(&m_rcVisibleWnd, 0, 0, m_lRgnWidth, m_lRgnHeight);
    }
    else
    {
        // The edges are checked against the extent of the virtual screen, which spans all
        // monitors, while the fallbacks for right and bottom come from ScreenRect.
        const SIZE reach = VirtualScreenSize();
        m_lLeft = StoredRegionEdge(ReadDword(hKey, "Left", 0), reach.cx, 0);
        m_lTop = StoredRegionEdge(ReadDword(hKey, "Top", 0), reach.cy, 0);
        m_lRight = StoredRegionEdge(ReadDword(hKey, "Right", screen.right), reach.cx, screen.right);
        m_lBottom = StoredRegionEdge(ReadDword(hKey, "Bottom", screen.bottom), reach.cy, screen.bottom);
        // A number that the loader refuses is replaced by the pointer's actual shape, so a damaged
        // value does not leave the cursor unset.
        if (FAILED(LoadStockCursor(static_cast<LONG>(ReadDword(hKey, "CursorIcon", CURSOR_ACTUAL)))))
            LoadStockCursor(CURSOR_ACTUAL);
        // The default travels as float bits too, so a stored and a missing rate go through the
        // same conversion and the same clamp.
        m_fFrameRate = ClampFrameRate(BitsToFloat(ReadDword(hKey, "FrameRate", FloatBits(10.0f))));
        m_bEnableRgn = ReadDword(hKey, "EnableRgn", FALSE) != 0;
        m_bShowCursor = ReadDword(hKey, "ShowCursor", TRUE) != 0;
        m_bShowPanWindow = ReadDword(hKey, "ShowPanWindow", TRUE) != 0;
        m_bShowCrossLines = ReadDword(hKey, "ShowCrossLines", TRUE) != 0;
        m_bShowXYPosInfo = ReadDword(hKey, "ShowXYPosInfo", TRUE) != 0;
        put_FillColor(static_cast<long>(ReadDword(hKey, "FillColor", 0)));
        // A bit mask that CallNotify tests against each notification code. A missing value turns
        // on the lowest three bits.
        m_NotifyCallback = static_cast<LONG>(ReadDword(hKey, "NotifyCallback", 7));
        m_OnSourceClose = StoredEnum(ReadDword(hKey, "OnSourceClose", CLOSE_CONTINUE_FROM_LAST_POS), CLOSE_FILL_COLOR,
                                     CLOSE_CONTINUE_FROM_LAST_POS);
        m_OnSourceMinimize = StoredEnum(ReadDword(hKey, "OnSourceMinimize", MINIMIZE_CONTINUE_FROM_LAST_POS),
                                        MINIMIZE_FILL_COLOR, MINIMIZE_CONTINUE_FROM_LAST_POS);
        m_OnSourceAreaChange = StoredEnum(ReadDword(hKey, "OnSourceAreaChange", AREACHANGE_CAPTURE_OTHER_WINDOWS),
                                          AREACHANGE_FILL_UNCOVERED_AREA, AREACHANGE_CAPTURE_OTHER_WINDOWS);
        m_bShowWHInfo = ReadDword(hKey, "ShowWHInfo", TRUE) != 0;
        m_bTrackWindow = ReadDword(hKey, "TrackWindow", FALSE) != 0;
        m_WndCapOption = StoredEnum(ReadDword(hKey, "WndCapOption", CAPTUREOPTION_VISIBLE_WINDOW),
                                    CAPTUREOPTION_ALL_WINDOW, CAPTUREOPTION_VISIBLE_WINDOW);
        // Has to come before the region size and the visible rectangle are computed, or they would
        // describe edges that were then moved.
        ValidateCoordinates();
        m_lRgnWidth = m_lRight - m_lLeft;
        m_lRgnHeight = m_lBottom - m_lTop;
        // The visible rectangle follows the region only when the region is on; otherwise it covers
        // the whole source from the corner 0, 0.
        if (m_bEnableRgn)
            SetRect(&m_rcVisibleWnd, m_lLeft, m_lTop, m_lRight, m_lBottom);
        else
            SetRect(&m_rcVisibleWnd, 0, 0, m_lSourceWidth, m_lSourceHeight);
        RegCloseKey(hKey);
    }
    // Common to both branches and placed last, once the edges and sizes are settled.
    SetRect(&m_rcPreviousRect, m_lLeft, m_lTop, m_lRight, m_lBottom);
    InitializeBitmapHeader();
}

// Saves the settings under the machine-wide key. There is no result to test: when the key cannot
// be opened for writing, for example for lack of rights, the method returns and nothing is stored.
void CScrCapPin::WriteConfigToRegistry()
{
    CAutoLock lock(&m_cSharedLock);
    HKEY hKey = NULL;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &hKey,
                        NULL) != ERROR_SUCCESS)
        return;
    // The edges are stored as screen coordinates, not relative to the window. The next start reads
    // them as part of a full-screen source, so they must make sense without the window.
    const RECT captured = ScreenRectangle();
    // One row per registry value, each reduced to 32 bits so that a single loop can write them
    // all. The names must match those in ReadConfigFromRegistry, since a misspelt one would
    // silently read as its default.
    const struct
    {
        const char* name;
        DWORD value;
    } values[] = {
        {"CaptSource", static_cast<DWORD>(m_CaptSource)},
        {"WndHandle", static_cast<DWORD>(m_lWndHandle)},
        {"Left", static_cast<DWORD>(captured.left)},
        {"Top", static_cast<DWORD>(captured.top)},
        {"Right", static_cast<DWORD>(captured.right)},
        {"Bottom", static_cast<DWORD>(captured.bottom)},
        {"CursorIcon", static_cast<DWORD>(m_CursorIcon)},
        {"FrameRate", FloatBits(m_fFrameRate)},
        {"EnableRgn", Flag01(m_bEnableRgn)},
        {"ShowCursor", Flag01(m_bShowCursor)},
        {"ShowPanWindow", Flag01(m_bShowPanWindow)},
        {"ShowCrossLines", Flag01(m_bShowCrossLines)},
        {"ShowXYPosInfo", Flag01(m_bShowXYPosInfo)},
        {"FillColor", m_crFillColor},
        {"NotifyCallback", static_cast<DWORD>(m_NotifyCallback)},
        {"OnSourceClose", static_cast<DWORD>(m_OnSourceClose)},
        {"OnSourceMinimize", static_cast<DWORD>(m_OnSourceMinimize)},
        {"OnSourceAreaChange", static_cast<DWORD>(m_OnSourceAreaChange)},
        {"ShowWHInfo", Flag01(m_bShowWHInfo)},
        {"TrackWindow", Flag01(m_bTrackWindow)},
        {"WndCapOption", static_cast<DWORD>(m_WndCapOption)},
        {"SourceWidth", static_cast<DWORD>(m_lSourceWidth)},
        {"SourceHeight", static_cast<DWORD>(m_lSourceHeight)},
    };
    // The first failed write ends the loop. Values already written stay, the later ones keep their
    // former contents, and the key is closed either way.
    for (const auto& v : values)
    {
        if (RegSetValueExA(hKey, v.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v.value), sizeof v.value) !=
            ERROR_SUCCESS)
            break;
    }
    RegCloseKey(hKey);
}

// Takes a snapshot for WriteStreamRecord, which holds the lock meanwhile. The region is given in
// screen coordinates as for the registry, and neither the capture source nor the window handle is
// copied into the record.
StreamRecordSettings CScrCapPin::StreamRecord() const
{
    const RECT captured = ScreenRectangle();
    StreamRecordSettings settings;
    settings.region = {captured.left, captured.top, captured.right, captured.bottom};
    settings.cursorIcon = m_CursorIcon;
    settings.frameRate = m_fFrameRate;
    settings.enableRegion = m_bEnableRgn != FALSE;
    settings.showCursor = m_bShowCursor != FALSE;
    settings.showPanWindow = m_bShowPanWindow != FALSE;
    settings.showCrossLines = m_bShowCrossLines != FALSE;
    settings.showXYPosInfo = m_bShowXYPosInfo != FALSE;
    settings.showWHInfo = m_bShowWHInfo != FALSE;
    settings.trackWindow = m_bTrackWindow != FALSE;
    settings.fillColor = m_crFillColor;
    settings.notifyCallback = m_NotifyCallback;
    settings.onSourceClose = m_OnSourceClose;
    settings.onSourceMinimize = m_OnSourceMinimize;
    settings.onSourceAreaChange = m_OnSourceAreaChange;
    settings.windowCaptureOption = m_WndCapOption;
    return settings;
}

// Copies a decoded record into the pin. The enumerations are cast without a check, so the record
// must already have passed ReadStreamRecordSettings. The caller holds the lock and afterwards has
// to limit the edges and rebuild the sizes, the visible rectangle and the header.
void CScrCapPin::ApplyStreamRecord(const StreamRecordSettings& settings)
{
    m_lLeft = settings.region.left;
    m_lTop = settings.region.top;
    m_lRight = settings.region.right;
    m_lBottom = settings.region.bottom;
    // The reader leaves only cursors the loader takes.
    LoadStockCursor(settings.cursorIcon);
    m_fFrameRate = settings.frameRate;
    m_bEnableRgn = settings.enableRegion;
    m_bShowCursor = settings.showCursor;
    m_bShowPanWindow = settings.showPanWindow;
    m_bShowCrossLines = settings.showCrossLines;
    m_bShowXYPosInfo = settings.showXYPosInfo;
    m_bShowWHInfo = settings.showWHInfo;
    m_bTrackWindow = settings.trackWindow;
    put_FillColor(static_cast<long>(settings.fillColor));
    m_NotifyCallback = settings.notifyCallback;
    m_OnSourceClose = static_cast<SourceCloseConstants>(settings.onSourceClose);
    m_OnSourceMinimize = static_cast<SourceMinimizeConstants>(settings.onSourceMinimize);
    m_OnSourceAreaChange = static_cast<SourceAreaChangeConstants>(settings.onSourceAreaChange);
    m_WndCapOption = static_cast<WindowCaptureOptionConstants>(settings.windowCaptureOption);
}

// The record is built completely on the stack and handed over in one Write, whose result is
// returned as it is. A null stream is answered with E_POINTER before the lock is taken.
HRESULT CScrCapPin::WriteStreamRecord(IStream* pStream)
{
    CheckPointer(pStream, E_POINTER);
    CAutoLock lock(&m_cSharedLock);
    BYTE record[kStreamRecordBytes];
    WriteStreamRecordSettings(StreamRecord(), record);
    return pStream->Write(record, sizeof record, NULL);
}

// Reads and checks the whole record before any member changes, then applies it and rebuilds what
// depends on the edges. The lock is held throughout, so the streaming thread cannot make a frame
// from half-applied settings.
HRESULT CScrCapPin::ReadStreamRecord(IStream* pStream)
{
    CheckPointer(pStream, E_POINTER);
    CAutoLock lock(&m_cSharedLock);
    // A stream may report success and yet deliver fewer bytes than asked, so the count goes to the
    // decoder along with the buffer. The zero fill keeps the unread tail defined.
    BYTE record[kStreamRecordBytes] = {};
    ULONG cbRead = 0;
    const HRESULT hr = pStream->Read(record, sizeof record, &cbRead);
    if (FAILED(hr))
        return hr;
    const RECT screen = ScreenRect();
    const SIZE reach = VirtualScreenSize();
    StreamRecordSettings settings;
    // A short record changes nothing and is not reported as a success.
    if (!ReadStreamRecordSettings(record, cbRead, {reach.cx, reach.cy, screen.right, screen.bottom}, &settings))
        return E_FAIL;
    ApplyStreamRecord(settings);
    // Limits the edges first, since the region size, the visible rectangle and the header are
    // derived from the limited values.
    ValidateCoordinates();
    m_lRgnWidth = m_lRight - m_lLeft;
    m_lRgnHeight = m_lBottom - m_lTop;
    // Keeps the window position found when the stream started and spans the source size from
    // there: a left position of 100 and a width of 640 give a right edge of 740.
    SetRect(&m_rcVisibleWnd, m_lLeftWnd, m_lTopWnd, m_lLeftWnd + m_lSourceWidth, m_lTopWnd + m_lSourceHeight);
    InitializeBitmapHeader();
    return S_OK;
}

namespace {

// One setting of the memory block and the INI section: its key, its place in the block, its
// text form, and how its 32-bit value is read from and given to the filter (no setter: the
// value is only written out).
struct SettingField
{
    const char* name;
    // Counted in bytes. The memory functions divide it by the size of a DWORD to get an index, so
    // each field of the block has to be 4 bytes wide and aligned to 4: offset 8 is value 2.
    size_t offset;
    SettingText text;
    HRESULT (*get)(ITorvex* pTorvex, DWORD* pValue);
    // NULL marks a value that is derived from the source, such as its width. Both import paths
    // skip such a row, so it must be tested before the call.
    HRESULT (*put)(ITorvex* pTorvex, DWORD value);
};

// The getter is a template argument, so each instance is a plain function whose address fits in
// the table. One body serves the numbers and the enumerations.
template <class T, HRESULT (STDMETHODCALLTYPE ITorvex::*Get)(T*)>
HRESULT GetNumber(ITorvex* pTorvex, DWORD* pValue)
{
    // Starts from zero, so the output is defined even when the getter fails without writing to it.
    T value = T();
    const HRESULT hr = (pTorvex->*Get)(&value);
    *pValue = static_cast<DWORD>(value);
    return hr;
}

template <class T, HRESULT (STDMETHODCALLTYPE ITorvex::*Put)(T)>
HRESULT PutNumber(ITorvex* pTorvex, DWORD value)
{
    // Goes through LONG so that the sign survives: 0xFFFFFFFF reaches the setter as -1.
    return (pTorvex->*Put)(static_cast<T>(static_cast<LONG>(value)));
}

// Flags are stored as 1 and 0; any value but 0 reads as on.
template <HRESULT (STDMETHODCALLTYPE ITorvex::*Get)(VARIANT_BOOL*)>
HRESULT GetFlag(ITorvex* pTorvex, DWORD* pValue)
{
    VARIANT_BOOL value = VARIANT_FALSE;
    const HRESULT hr = (pTorvex->*Get)(&value);
    *pValue = value == VARIANT_TRUE ? 1 : 0;
    return hr;
}

template <HRESULT (STDMETHODCALLTYPE ITorvex::*Put)(VARIANT_BOOL)>
HRESULT PutFlag(ITorvex* pTorvex, DWORD value)
{
    // The raw 1 from the block or the INI text must not reach the setter as it is, because COM
    // code expects VARIANT_TRUE, which is -1.
    return (pTorvex->*Put)(FlagToVariant(static_cast<LONG>(value)));
}

// The frame rate is stored as the bits of a 32-bit float.
HRESULT GetRate(ITorvex* pTorvex, DWORD* pValue)
{
    // The rate needs its own pair of functions because the cast in GetNumber would cut 12.5 down
    // to 12.
    float rate = 0.0f;
    const HRESULT hr = pTorvex->get_CaptureFrameRate(&rate);
    *pValue = FloatBits(rate);
    return hr;
}

HRESULT PutRate(ITorvex* pTorvex, DWORD value)
{
    // The bits are passed on without a limit here, unlike on the registry path, so the range is
    // left to the setter.
    return pTorvex->put_CaptureFrameRate(BitsToFloat(value));
}

// In the block's order, which is also the order the values are given to the filter: the capture
// source comes after the region edges and resets the region to the whole source.
const SettingField kSettingFields[] = {
    {"WndHandle", offsetof(SCRCAP_SETTINGS_BLOCK, m_lWndHandle), SettingText::Integer,
     GetNumber<long, &ITorvex::get_SourceWindowHandle>, PutNumber<long, &ITorvex::put_SourceWindowHandle>},
    {"Left", offsetof(SCRCAP_SETTINGS_BLOCK, m_lLeft), SettingText::Integer, GetNumber<long, &ITorvex::get_RegionLeft>,
     PutNumber<long, &ITorvex::put_RegionLeft>},
    {"Top", offsetof(SCRCAP_SETTINGS_BLOCK, m_lTop), SettingText::Integer, GetNumber<long, &ITorvex::get_RegionTop>,
     PutNumber<long, &ITorvex::put_RegionTop>},
    {"Right", offsetof(SCRCAP_SETTINGS_BLOCK, m_lRight), SettingText::Integer,
     GetNumber<long, &ITorvex::get_RegionRight>, PutNumber<long, &ITorvex::put_RegionRight>},
    {"Bottom", offsetof(SCRCAP_SETTINGS_BLOCK, m_lBottom), SettingText::Integer,
     GetNumber<long, &ITorvex::get_RegionBottom>, PutNumber<long, &ITorvex::put_RegionBottom>},
    {"NotifyCallback", offsetof(SCRCAP_SETTINGS_BLOCK, m_NotifyCallback), SettingText::Integer,
     GetNumber<long, &ITorvex::get_NotifyCallback>, PutNumber<long, &ITorvex::put_NotifyCallback>},
    {"SourceWidth", offsetof(SCRCAP_SETTINGS_BLOCK, m_lSourceWidth), SettingText::Integer,
     GetNumber<long, &ITorvex::get_SourceWidth>, NULL},
    {"SourceHeight", offsetof(SCRCAP_SETTINGS_BLOCK, m_lSourceHeight), SettingText::Integer,
     GetNumber<long, &ITorvex::get_SourceHeight>, NULL},
    {"EnableRgn", offsetof(SCRCAP_SETTINGS_BLOCK, m_bEnableRgn), SettingText::Integer,
     GetFlag<&ITorvex::get_EnableRegion>, PutFlag<&ITorvex::put_EnableRegion>},
    {"ShowCursor", offsetof(SCRCAP_SETTINGS_BLOCK, m_bShowCursor), SettingText::Integer,
     GetFlag<&ITorvex::get_ShowCursor>, PutFlag<&ITorvex::put_ShowCursor>},
    {"ShowPanWindow", offsetof(SCRCAP_SETTINGS_BLOCK, m_bShowPanWindow), SettingText::Integer,
     GetFlag<&ITorvex::get_ShowPanWindow>, PutFlag<&ITorvex::put_ShowPanWindow>},
    {"ShowCrossLines", offsetof(SCRCAP_SETTINGS_BLOCK, m_bShowCrossLines), SettingText::Integer,
     GetFlag<&ITorvex::get_ShowCrossLines>, PutFlag<&ITorvex::put_ShowCrossLines>},
    {"ShowXYPosInfo", offsetof(SCRCAP_SETTINGS_BLOCK, m_bShowXYPosInfo), SettingText::Integer,
     GetFlag<&ITorvex::get_ShowXYPosInfo>, PutFlag<&ITorvex::put_ShowXYPosInfo>},
    {"ShowWHInfo", offsetof(SCRCAP_SETTINGS_BLOCK, m_bShowWHInfo), SettingText::Integer,
     GetFlag<&ITorvex::get_ShowWHInfo>, PutFlag<&ITorvex::put_ShowWHInfo>},
    {"TrackWindow", offsetof(SCRCAP_SETTINGS_BLOCK, m_bTrackWindow), SettingText::Integer,
     GetFlag<&ITorvex::get_TrackWindow>, PutFlag<&ITorvex::put_TrackWindow>},
    {"FillColor", offsetof(SCRCAP_SETTINGS_BLOCK, m_crFillColor), SettingText::Integer,
     GetNumber<long, &ITorvex::get_FillColor>, PutNumber<long, &ITorvex::put_FillColor>},
    {"FrameRate", offsetof(SCRCAP_SETTINGS_BLOCK, m_fFrameRate), SettingText::Fraction, GetRate, PutRate},
    {"CaptSource", offsetof(SCRCAP_SETTINGS_BLOCK, m_CaptSource), SettingText::Integer,
     GetNumber<CaptureSourceConstants, &ITorvex::get_CaptureSource>,
     PutNumber<CaptureSourceConstants, &ITorvex::put_CaptureSource>},
    {"CursorIcon", offsetof(SCRCAP_SETTINGS_BLOCK, m_CursorIcon), SettingText::Integer,
     GetNumber<CursorIconConstants, &ITorvex::get_CursorIcon>,
     PutNumber<CursorIconConstants, &ITorvex::put_CursorIcon>},
    {"OnSourceClose", offsetof(SCRCAP_SETTINGS_BLOCK, m_OnSourceClose), SettingText::Integer,
     GetNumber<SourceCloseConstants, &ITorvex::get_OnSourceClose>,
     PutNumber<SourceCloseConstants, &ITorvex::put_OnSourceClose>},
    {"OnSourceMinimize", offsetof(SCRCAP_SETTINGS_BLOCK, m_OnSourceMinimize), SettingText::Integer,
     GetNumber<SourceMinimizeConstants, &ITorvex::get_OnSourceMinimize>,
     PutNumber<SourceMinimizeConstants, &ITorvex::put_OnSourceMinimize>},
    {"OnSourceAreaChange", offsetof(SCRCAP_SETTINGS_BLOCK, m_OnSourceAreaChange), SettingText::Integer,
     GetNumber<SourceAreaChangeConstants, &ITorvex::get_OnSourceAreaChange>,
     PutNumber<SourceAreaChangeConstants, &ITorvex::put_OnSourceAreaChange>},
    {"WndCapOption", offsetof(SCRCAP_SETTINGS_BLOCK, m_WndCapOption), SettingText::Integer,
     GetNumber<WindowCaptureOptionConstants, &ITorvex::get_WindowCaptureOption>,
     PutNumber<WindowCaptureOptionConstants, &ITorvex::put_WindowCaptureOption>},
};

// Compares the number of rows with the number of 4-byte fields. A field added to the block without
// a row stops the build; otherwise WriteToMemory would leave it at 0 and LoadFromMemory would
// ignore it.
static_assert(sizeof kSettingFields / sizeof kSettingFields[0] == sizeof(SCRCAP_SETTINGS_BLOCK) / sizeof(DWORD),
              "every field of the memory block is in the table");

} // namespace

// Writes each row of the table as text into the section, holding the lock so that the values
// belong to one moment. A failure part of the way leaves the section with only the keys written so
// far.
HRESULT CScrCapPin::ExportSettings(LPCSTR pszFileName, LPCSTR pszSection)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cSharedLock);
        // A null key name deletes the whole section, so keys from an earlier export do not survive
        // beside the new ones.
        WritePrivateProfileStringA(pszSection, NULL, NULL, pszFileName);
        for (const SettingField& field : kSettingFields)
        {
            DWORD value = 0;
            const HRESULT hr = field.get(this, &value);
            if (FAILED(hr))
                return hr;
            char text[kSettingTextChars];
            // The row decides the form of the text, because the frame rate's 32 bits are a float
            // and would be meaningless printed as an integer.
            WriteSettingText(value, field.text, text);
            if (!WritePrivateProfileStringA(pszSection, field.name, text, pszFileName))
                return E_FAIL;
        }
        return S_OK;
    });
}

// Applies the section row by row through the public setters. The import is not all or nothing:
// when a text cannot be read, the settings from the rows before it stay in force and E_FAIL is
// returned. Unlike LoadFromMemory, it takes no lock around the loop and does not call
// ChangeSettings.
HRESULT CScrCapPin::ImportSettings(LPCSTR pszFileName, LPCSTR pszSection)
{
    return GuardedCall([&]() -> HRESULT {
        // A missing key reads as "Error", which converts to 0; an empty value ends the import.
        for (const SettingField& field : kSettingFields)
        {
            // Source width and height are exported for information only and have no setter.
            if (field.put == NULL)
                continue;
            // GetPrivateProfileStringA cuts a longer value to fit and still terminates it, so the
            // text can be parsed as a string.
            char text[80];
            GetPrivateProfileStringA(pszSection, field.name, "Error", text, sizeof text, pszFileName);
            uint32_t value = 0;
            if (!ReadSettingText(text, field.text, &value))
                return E_FAIL;
            // A value the setter refuses leaves that setting as it was.
            field.put(this, value);
        }
        return S_OK;
    });
}

// Works in two steps for the caller: a null pMem with a valid plSize returns the size needed, and
// a second call with a buffer fills it. The second call does not look at plSize, so the buffer
// must hold the whole block. When both pointers are null the answer is E_POINTER.
HRESULT CScrCapPin::WriteToMemory(BYTE* pMem, long* plSize)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cSharedLock);
        if (pMem == NULL && plSize != NULL)
        {
            *plSize = sizeof(SCRCAP_SETTINGS_BLOCK);
            return S_OK;
        }
        if (pMem == NULL || !K_IsWritableMemory(pMem, sizeof(SCRCAP_SETTINGS_BLOCK)))
            return E_POINTER;
        // The values are gathered here first and copied out only when each getter has succeeded,
        // so a failure leaves the caller's buffer unchanged.
        uint32_t values[kSettingsBlockFields] = {};
        for (const SettingField& field : kSettingFields)
        {
            DWORD value = 0;
            const HRESULT hr = field.get(this, &value);
            if (FAILED(hr))
                return hr;
            // The position comes from the field's offset, not from its row number, so the order of
            // the table does not affect the layout.
            values[field.offset / sizeof(DWORD)] = value;
        }
        WriteSettingsBlock(values, pMem);
        return S_OK;
    });
}

// Decodes the block into a local array, then gives the values to the setters between an opening
// and a closing ChangeSettings call. A block that cannot be read is refused before the first of
// these calls, so the running stream is not disturbed by it.
HRESULT CScrCapPin::LoadFromMemory(const BYTE* pMem)
{
    uint32_t values[kSettingsBlockFields];
    if (pMem == NULL || !K_IsReadableMemory(pMem, kSettingsBlockBytes) ||
        !ReadSettingsBlock(pMem, kSettingsBlockBytes, values))
        return E_POINTER;
    ChangeSettings(VARIANT_TRUE);
    const HRESULT hr = GuardedCall([&]() -> HRESULT {
        // The lock covers the puts only: the closing ChangeSettings may stop the graph, which
        // waits for the streaming thread, which takes this lock for every frame.
        CAutoLock lock(&m_cSharedLock);
        for (const SettingField& field : kSettingFields)
        {
            // The stored source width and height are passed over, as there is no setter for them.
            if (field.put == NULL)
                continue;
            // A value the setter refuses leaves that setting as it was.
            field.put(this, values[field.offset / sizeof(DWORD)]);
        }
        return S_OK;
    });
    // Runs whatever result the guarded block returned, so the opening call is matched after a
    // failure too. The result of the puts is kept in hr and returned afterwards.
    ChangeSettings(VARIANT_FALSE);
    return hr;
}
