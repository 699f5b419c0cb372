// The four stored forms of the capture settings: the registry key, the persistent-stream
// record, an INI section and the memory block.
#include "CScrCapPin.h"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "RegionLimits.h"
#include "WindowGeometry.h"

namespace {

const char kRegistryKey[] = "SOFTWARE\\Kova Technologies, Inc.\\DShow\\Filters\\Torvex";

DWORD Flag01(BOOL b)
{
    return b ? 1 : 0;
}

VARIANT_BOOL FlagToVariant(LONG v)
{
    return v != 0 ? VARIANT_TRUE : VARIANT_FALSE;
}

DWORD FloatBits(float f)
{
    DWORD bits;
    memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsToFloat(DWORD bits)
{
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

// Reads one REG_DWORD value; the missing value when it cannot be read.
DWORD ReadDword(HKEY hKey, const char* pszName, DWORD dwMissing)
{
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
    return value <= static_cast<DWORD>(highest) ? static_cast<E>(value) : missing;
}

} // namespace

POINT CScrCapPin::SourceOrigin() const
{
    POINT pt = {m_rcPreviousRect.left + m_lInitLeftOverlay - m_WindowOffsets.nLeftResize,
                m_rcPreviousRect.top + m_lInitTopOverlay - m_WindowOffsets.nTopResize};
    return pt;
}

RECT CScrCapPin::ScreenRectangle() const
{
    const POINT origin = SourceOrigin();
    const RECT rc = {origin.x + (m_bEnableRgn ? m_lLeft : 0), origin.y + (m_bEnableRgn ? m_lTop : 0),
                     origin.x + m_lRight, origin.y + m_lBottom};
    return rc;
}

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

void CScrCapPin::ReadConfigFromRegistry()
{
    CAutoLock lock(&m_cSharedLock);
    m_CaptSource = CAPTURE_FULLSCREEN;
    const RECT screen = ScreenRect();
    HKEY hKey = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
    {
        m_lWndHandle = 0;
        m_hCursorIcon = LoadCursor(NULL, IDC_ARROW);
        m_CursorIcon = CURSOR_ACTUAL;
        m_fFrameRate = 10.0f;
        m_lLeft = 0;
        m_lTop = 0;
        m_lRight = screen.right;
        m_lBottom = screen.bottom;
        m_hCustomCursor = NULL;
        m_lRgnWidth = m_lSourceWidth = m_lRight - m_lLeft;
        m_lRgnHeight = m_lSourceHeight = m_lBottom - m_lTop;
        SetRect(&m_rcVisibleWnd, 0, 0, m_lRgnWidth, m_lRgnHeight);
    }
    else
    {
        const SIZE reach = VirtualScreenSize();
        m_lLeft = StoredRegionEdge(ReadDword(hKey, "Left", 0), reach.cx, 0);
        m_lTop = StoredRegionEdge(ReadDword(hKey, "Top", 0), reach.cy, 0);
        m_lRight = StoredRegionEdge(ReadDword(hKey, "Right", screen.right), reach.cx, screen.right);
        m_lBottom = StoredRegionEdge(ReadDword(hKey, "Bottom", screen.bottom), reach.cy, screen.bottom);
        if (FAILED(LoadStockCursor(static_cast<LONG>(ReadDword(hKey, "CursorIcon", CURSOR_ACTUAL)))))
            LoadStockCursor(CURSOR_ACTUAL);
        m_fFrameRate = ClampFrameRate(BitsToFloat(ReadDword(hKey, "FrameRate", FloatBits(10.0f))));
        m_bEnableRgn = ReadDword(hKey, "EnableRgn", FALSE) != 0;
        m_bShowCursor = ReadDword(hKey, "ShowCursor", TRUE) != 0;
        m_bShowPanWindow = ReadDword(hKey, "ShowPanWindow", TRUE) != 0;
        m_bShowCrossLines = ReadDword(hKey, "ShowCrossLines", TRUE) != 0;
        m_bShowXYPosInfo = ReadDword(hKey, "ShowXYPosInfo", TRUE) != 0;
        put_FillColor(static_cast<long>(ReadDword(hKey, "FillColor", 0)));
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
        ValidateCoordinates();
        m_lRgnWidth = m_lRight - m_lLeft;
        m_lRgnHeight = m_lBottom - m_lTop;
        if (m_bEnableRgn)
            SetRect(&m_rcVisibleWnd, m_lLeft, m_lTop, m_lRight, m_lBottom);
        else
            SetRect(&m_rcVisibleWnd, 0, 0, m_lSourceWidth, m_lSourceHeight);
        RegCloseKey(hKey);
    }
    SetRect(&m_rcPreviousRect, m_lLeft, m_lTop, m_lRight, m_lBottom);
    InitializeBitmapHeader();
}

void CScrCapPin::WriteConfigToRegistry()
{
    CAutoLock lock(&m_cSharedLock);
    HKEY hKey = NULL;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &hKey,
                        NULL) != ERROR_SUCCESS)
        return;
    const RECT captured = ScreenRectangle();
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
    for (const auto& v : values)
    {
        if (RegSetValueExA(hKey, v.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v.value), sizeof v.value) !=
            ERROR_SUCCESS)
            break;
    }
    RegCloseKey(hKey);
}

const CScrCapPin::StreamRecordField CScrCapPin::s_streamRecordFields[] = {
    {offsetof(SCRCAP_ATTRIBUTES, lLeft),
     [](const CScrCapPin& p) { return static_cast<DWORD>(p.ScreenRectangle().left); },
     [](CScrCapPin& p, DWORD v) { p.m_lLeft = StoredRegionEdge(v, VirtualScreenSize().cx, 0); }},
    {offsetof(SCRCAP_ATTRIBUTES, lTop), [](const CScrCapPin& p) { return static_cast<DWORD>(p.ScreenRectangle().top); },
     [](CScrCapPin& p, DWORD v) { p.m_lTop = StoredRegionEdge(v, VirtualScreenSize().cy, 0); }},
    {offsetof(SCRCAP_ATTRIBUTES, lRight),
     [](const CScrCapPin& p) { return static_cast<DWORD>(p.ScreenRectangle().right); },
     [](CScrCapPin& p, DWORD v) { p.m_lRight = StoredRegionEdge(v, VirtualScreenSize().cx, ScreenRect().right); }},
    {offsetof(SCRCAP_ATTRIBUTES, lBottom),
     [](const CScrCapPin& p) { return static_cast<DWORD>(p.ScreenRectangle().bottom); },
     [](CScrCapPin& p, DWORD v) { p.m_lBottom = StoredRegionEdge(v, VirtualScreenSize().cy, ScreenRect().bottom); }},
    {offsetof(SCRCAP_ATTRIBUTES, CursorIcon), [](const CScrCapPin& p) { return static_cast<DWORD>(p.m_CursorIcon); },
     [](CScrCapPin& p, DWORD v) {
         if (FAILED(p.LoadStockCursor(static_cast<LONG>(v))))
             p.LoadStockCursor(CURSOR_ACTUAL);
     }},
    {offsetof(SCRCAP_ATTRIBUTES, fFrameRate), [](const CScrCapPin& p) { return FloatBits(p.m_fFrameRate); },
     [](CScrCapPin& p, DWORD v) { p.m_fFrameRate = ClampFrameRate(BitsToFloat(v)); }},
    {offsetof(SCRCAP_ATTRIBUTES, bEnableRgn), [](const CScrCapPin& p) { return Flag01(p.m_bEnableRgn); },
     [](CScrCapPin& p, DWORD v) { p.m_bEnableRgn = v != 0; }},
    {offsetof(SCRCAP_ATTRIBUTES, bShowCursor), [](const CScrCapPin& p) { return Flag01(p.m_bShowCursor); },
     [](CScrCapPin& p, DWORD v) { p.m_bShowCursor = v != 0; }},
    {offsetof(SCRCAP_ATTRIBUTES, bShowPanWindow), [](const CScrCapPin& p) { return Flag01(p.m_bShowPanWindow); },
     [](CScrCapPin& p, DWORD v) { p.m_bShowPanWindow = v != 0; }},
    {offsetof(SCRCAP_ATTRIBUTES, bShowCrossLines), [](const CScrCapPin& p) { return Flag01(p.m_bShowCrossLines); },
     [](CScrCapPin& p, DWORD v) { p.m_bShowCrossLines = v != 0; }},
    {offsetof(SCRCAP_ATTRIBUTES, bShowXYPosInfo), [](const CScrCapPin& p) { return Flag01(p.m_bShowXYPosInfo); },
     [](CScrCapPin& p, DWORD v) { p.m_bShowXYPosInfo = v != 0; }},
    {offsetof(SCRCAP_ATTRIBUTES, bShowWHInfo), [](const CScrCapPin& p) { return Flag01(p.m_bShowWHInfo); },
     [](CScrCapPin& p, DWORD v) { p.m_bShowWHInfo = v != 0; }},
    {offsetof(SCRCAP_ATTRIBUTES, bTrackWindow), [](const CScrCapPin& p) { return Flag01(p.m_bTrackWindow); },
     [](CScrCapPin& p, DWORD v) { p.m_bTrackWindow = v != 0; }},
    {offsetof(SCRCAP_ATTRIBUTES, crFillColor), [](const CScrCapPin& p) { return static_cast<DWORD>(p.m_crFillColor); },
     [](CScrCapPin& p, DWORD v) { p.put_FillColor(static_cast<long>(v)); }},
    {offsetof(SCRCAP_ATTRIBUTES, NotifyCallback),
     [](const CScrCapPin& p) { return static_cast<DWORD>(p.m_NotifyCallback); },
     [](CScrCapPin& p, DWORD v) { p.m_NotifyCallback = static_cast<LONG>(v); }},
    {offsetof(SCRCAP_ATTRIBUTES, OnSourceClose),
     [](const CScrCapPin& p) { return static_cast<DWORD>(p.m_OnSourceClose); },
     [](CScrCapPin& p, DWORD v) { p.m_OnSourceClose = StoredEnum(v, CLOSE_FILL_COLOR, CLOSE_CONTINUE_FROM_LAST_POS); }},
    {offsetof(SCRCAP_ATTRIBUTES, OnSourceMinimize),
     [](const CScrCapPin& p) { return static_cast<DWORD>(p.m_OnSourceMinimize); },
     [](CScrCapPin& p, DWORD v) {
         p.m_OnSourceMinimize = StoredEnum(v, MINIMIZE_FILL_COLOR, MINIMIZE_CONTINUE_FROM_LAST_POS);
     }},
    {offsetof(SCRCAP_ATTRIBUTES, OnSourceAreaChange),
     [](const CScrCapPin& p) { return static_cast<DWORD>(p.m_OnSourceAreaChange); },
     [](CScrCapPin& p, DWORD v) {
         p.m_OnSourceAreaChange = StoredEnum(v, AREACHANGE_FILL_UNCOVERED_AREA, AREACHANGE_CAPTURE_OTHER_WINDOWS);
     }},
    {offsetof(SCRCAP_ATTRIBUTES, WndCapOption),
     [](const CScrCapPin& p) { return static_cast<DWORD>(p.m_WndCapOption); },
     [](CScrCapPin& p, DWORD v) {
         p.m_WndCapOption = StoredEnum(v, CAPTUREOPTION_ALL_WINDOW, CAPTUREOPTION_VISIBLE_WINDOW);
     }},
};

HRESULT CScrCapPin::WriteStreamRecord(IStream* pStream)
{
    static_assert(sizeof s_streamRecordFields / sizeof s_streamRecordFields[0] ==
                      SCRCAP_STREAM_RECORD_SIZE / sizeof(DWORD),
                  "every field of the stream record is in the table");
    CheckPointer(pStream, E_POINTER);
    CAutoLock lock(&m_cSharedLock);
    BYTE record[SCRCAP_STREAM_RECORD_SIZE] = {};
    for (const StreamRecordField& field : s_streamRecordFields)
    {
        const DWORD value = field.write(*this);
        memcpy(record + field.offset, &value, sizeof value);
    }
    return pStream->Write(record, SCRCAP_STREAM_RECORD_SIZE, NULL);
}

HRESULT CScrCapPin::ReadStreamRecord(IStream* pStream)
{
    CheckPointer(pStream, E_POINTER);
    CAutoLock lock(&m_cSharedLock);
    BYTE record[SCRCAP_STREAM_RECORD_SIZE] = {};
    ULONG cbRead = 0;
    const HRESULT hr = pStream->Read(record, SCRCAP_STREAM_RECORD_SIZE, &cbRead);
    if (FAILED(hr))
        return hr;
    // A short record changes nothing and is not reported as a success.
    if (cbRead < SCRCAP_STREAM_RECORD_SIZE)
        return E_FAIL;
    for (const StreamRecordField& field : s_streamRecordFields)
    {
        DWORD value;
        memcpy(&value, record + field.offset, sizeof value);
        field.read(*this, value);
    }
    ValidateCoordinates();
    m_lRgnWidth = m_lRight - m_lLeft;
    m_lRgnHeight = m_lBottom - m_lTop;
    SetRect(&m_rcVisibleWnd, m_lLeftWnd, m_lTopWnd, m_lLeftWnd + m_lSourceWidth, m_lTopWnd + m_lSourceHeight);
    InitializeBitmapHeader();
    return S_OK;
}

namespace {

// How a setting's 32-bit value is written as INI text: a whole number, or the frame rate as a
// decimal fraction.
enum class SettingText
{
    Integer,
    Fraction
};

// One setting of the memory block and the INI section: its key, its place in the block, its
// text form, and how its 32-bit value is read from and given to the filter (no setter: the
// value is only written out).
struct SettingField
{
    const char* name;
    size_t offset;
    SettingText text;
    HRESULT (*get)(ITorvex* pTorvex, DWORD* pValue);
    HRESULT (*put)(ITorvex* pTorvex, DWORD value);
};

template <class T, HRESULT (STDMETHODCALLTYPE ITorvex::*Get)(T*)>
HRESULT GetNumber(ITorvex* pTorvex, DWORD* pValue)
{
    T value = T();
    const HRESULT hr = (pTorvex->*Get)(&value);
    *pValue = static_cast<DWORD>(value);
    return hr;
}

template <class T, HRESULT (STDMETHODCALLTYPE ITorvex::*Put)(T)>
HRESULT PutNumber(ITorvex* pTorvex, DWORD value)
{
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
    return (pTorvex->*Put)(FlagToVariant(static_cast<LONG>(value)));
}

// The frame rate is stored as the bits of a 32-bit float.
HRESULT GetRate(ITorvex* pTorvex, DWORD* pValue)
{
    float rate = 0.0f;
    const HRESULT hr = pTorvex->get_CaptureFrameRate(&rate);
    *pValue = FloatBits(rate);
    return hr;
}

HRESULT PutRate(ITorvex* pTorvex, DWORD value)
{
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

static_assert(sizeof kSettingFields / sizeof kSettingFields[0] == sizeof(SCRCAP_SETTINGS_BLOCK) / sizeof(DWORD),
              "every field of the memory block is in the table");

} // namespace

HRESULT CScrCapPin::ExportSettings(LPCSTR pszFileName, LPCSTR pszSection)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cSharedLock);
        WritePrivateProfileStringA(pszSection, NULL, NULL, pszFileName);
        for (const SettingField& field : kSettingFields)
        {
            DWORD value = 0;
            const HRESULT hr = field.get(this, &value);
            if (FAILED(hr))
                return hr;
            char text[64];
            if (field.text == SettingText::Fraction)
                snprintf(text, sizeof text, "%f", static_cast<double>(BitsToFloat(value)));
            else
                snprintf(text, sizeof text, "%ld", static_cast<long>(static_cast<LONG>(value)));
            if (!WritePrivateProfileStringA(pszSection, field.name, text, pszFileName))
                return E_FAIL;
        }
        return S_OK;
    });
}

HRESULT CScrCapPin::ImportSettings(LPCSTR pszFileName, LPCSTR pszSection)
{
    return GuardedCall([&]() -> HRESULT {
        // A missing key reads as "Error", which converts to 0; an empty value ends the import.
        for (const SettingField& field : kSettingFields)
        {
            if (field.put == NULL)
                continue;
            char text[80];
            GetPrivateProfileStringA(pszSection, field.name, "Error", text, sizeof text, pszFileName);
            if (text[0] == '\0')
                return E_FAIL;
            const DWORD value = field.text == SettingText::Fraction ? FloatBits(static_cast<float>(atof(text)))
                                                                    : static_cast<DWORD>(atol(text));
            // A value the setter refuses leaves that setting as it was.
            field.put(this, value);
        }
        return S_OK;
    });
}

HRESULT CScrCapPin::WriteToMemory(BYTE* pMem, long* plSize)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cSharedLock);
        if (pMem == NULL && plSize != NULL)
        {
            *plSize = sizeof(SCRCAP_SETTINGS_BLOCK);
            return S_OK;
        }
        if (pMem == NULL || IsBadWritePtr(pMem, sizeof(SCRCAP_SETTINGS_BLOCK)))
            return E_POINTER;
        BYTE block[sizeof(SCRCAP_SETTINGS_BLOCK)] = {};
        for (const SettingField& field : kSettingFields)
        {
            DWORD value = 0;
            const HRESULT hr = field.get(this, &value);
            if (FAILED(hr))
                return hr;
            memcpy(block + field.offset, &value, sizeof value);
        }
        memcpy(pMem, block, sizeof block);
        return S_OK;
    });
}

HRESULT CScrCapPin::LoadFromMemory(const BYTE* pMem)
{
    if (pMem == NULL || IsBadReadPtr(pMem, sizeof(SCRCAP_SETTINGS_BLOCK)))
        return E_POINTER;
    BYTE block[sizeof(SCRCAP_SETTINGS_BLOCK)];
    memcpy(block, pMem, sizeof block);
    ChangeSettings(VARIANT_TRUE);
    const HRESULT hr = GuardedCall([&]() -> HRESULT {
        // The lock covers the puts only: the closing ChangeSettings may stop the graph, which
        // waits for the streaming thread, which takes this lock for every frame.
        CAutoLock lock(&m_cSharedLock);
        for (const SettingField& field : kSettingFields)
        {
            if (field.put == NULL)
                continue;
            DWORD value;
            memcpy(&value, block + field.offset, sizeof value);
            // A value the setter refuses leaves that setting as it was.
            field.put(this, value);
        }
        return S_OK;
    });
    ChangeSettings(VARIANT_FALSE);
    return hr;
}
