// The four stored forms of the capture settings: the registry key, the persistent-stream
// record, an INI section and the memory block.
#include "CScrCapPin.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

void CScrCapPin::ScreenRectangle(LONG* pLeft, LONG* pTop, LONG* pRight, LONG* pBottom) const
{
    const POINT origin = SourceOrigin();
    *pLeft = origin.x + (m_bEnableRgn ? m_lLeft : 0);
    *pTop = origin.y + (m_bEnableRgn ? m_lTop : 0);
    *pRight = origin.x + m_lRight;
    *pBottom = origin.y + m_lBottom;
}

void CScrCapPin::ValidateCoordinates()
{
    const RECT screen = ScreenRect();
    if (m_lSourceWidth > screen.right)
        m_lSourceWidth = screen.right;
    if (m_lSourceHeight > screen.bottom)
        m_lSourceHeight = screen.bottom;
    if (m_lRight > screen.right)
        m_lRight = screen.right;
    if (m_lBottom > screen.bottom)
        m_lBottom = screen.bottom;
    if (m_lLeft > m_lRight - 1)
        m_lLeft = m_lRight - 1;
    if (m_lTop > m_lBottom - 1)
        m_lTop = m_lBottom - 1;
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
        m_lLeft = static_cast<LONG>(ReadDword(hKey, "Left", 0));
        m_lTop = static_cast<LONG>(ReadDword(hKey, "Top", 0));
        m_lRight = static_cast<LONG>(ReadDword(hKey, "Right", screen.right));
        m_lBottom = static_cast<LONG>(ReadDword(hKey, "Bottom", screen.bottom));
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
    LONG left, top, right, bottom;
    ScreenRectangle(&left, &top, &right, &bottom);
    const struct
    {
        const char* name;
        DWORD value;
    } values[] = {
        {"CaptSource", static_cast<DWORD>(m_CaptSource)},
        {"WndHandle", static_cast<DWORD>(m_lWndHandle)},
        {"Left", static_cast<DWORD>(left)},
        {"Top", static_cast<DWORD>(top)},
        {"Right", static_cast<DWORD>(right)},
        {"Bottom", static_cast<DWORD>(bottom)},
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

HRESULT CScrCapPin::WriteStreamRecord(IStream* pStream)
{
    CheckPointer(pStream, E_POINTER);
    CAutoLock lock(&m_cSharedLock);
    _tagSCRCAP_ATTRIBUTES record = {};
    ScreenRectangle(&record.lLeft, &record.lTop, &record.lRight, &record.lBottom);
    record.CursorIcon = m_CursorIcon;
    record.fFrameRate = m_fFrameRate;
    record.bEnableRgn = Flag01(m_bEnableRgn);
    record.bShowCursor = Flag01(m_bShowCursor);
    record.bShowPanWindow = Flag01(m_bShowPanWindow);
    record.bShowCrossLines = Flag01(m_bShowCrossLines);
    record.bShowXYPosInfo = Flag01(m_bShowXYPosInfo);
    record.bShowWHInfo = Flag01(m_bShowWHInfo);
    record.bTrackWindow = Flag01(m_bTrackWindow);
    record.crFillColor = m_crFillColor;
    record.NotifyCallback = m_NotifyCallback;
    record.OnSourceClose = m_OnSourceClose;
    record.OnSourceMinimize = m_OnSourceMinimize;
    record.OnSourceAreaChange = m_OnSourceAreaChange;
    record.WndCapOption = m_WndCapOption;
    return pStream->Write(&record, SCRCAP_STREAM_RECORD_SIZE, NULL);
}

HRESULT CScrCapPin::ReadStreamRecord(IStream* pStream)
{
    CheckPointer(pStream, E_POINTER);
    CAutoLock lock(&m_cSharedLock);
    _tagSCRCAP_ATTRIBUTES record = {};
    ULONG cbRead = 0;
    const HRESULT hr = pStream->Read(&record, SCRCAP_STREAM_RECORD_SIZE, &cbRead);
    if (FAILED(hr))
        return hr;
    // A short record changes nothing and is not reported as a success.
    if (cbRead < SCRCAP_STREAM_RECORD_SIZE)
        return E_FAIL;
    m_fFrameRate = ClampFrameRate(record.fFrameRate);
    m_bEnableRgn = record.bEnableRgn != 0;
    m_bShowCursor = record.bShowCursor != 0;
    m_bShowPanWindow = record.bShowPanWindow != 0;
    m_bShowCrossLines = record.bShowCrossLines != 0;
    m_bShowXYPosInfo = record.bShowXYPosInfo != 0;
    m_bShowWHInfo = record.bShowWHInfo != 0;
    m_bTrackWindow = record.bTrackWindow != 0;
    m_WndCapOption =
        StoredEnum(static_cast<DWORD>(record.WndCapOption), CAPTUREOPTION_ALL_WINDOW, CAPTUREOPTION_VISIBLE_WINDOW);
    put_FillColor(static_cast<long>(record.crFillColor));
    m_NotifyCallback = record.NotifyCallback;
    m_OnSourceClose =
        StoredEnum(static_cast<DWORD>(record.OnSourceClose), CLOSE_FILL_COLOR, CLOSE_CONTINUE_FROM_LAST_POS);
    m_OnSourceMinimize =
        StoredEnum(static_cast<DWORD>(record.OnSourceMinimize), MINIMIZE_FILL_COLOR, MINIMIZE_CONTINUE_FROM_LAST_POS);
    m_OnSourceAreaChange = StoredEnum(static_cast<DWORD>(record.OnSourceAreaChange), AREACHANGE_FILL_UNCOVERED_AREA,
                                      AREACHANGE_CAPTURE_OTHER_WINDOWS);
    if (FAILED(LoadStockCursor(record.CursorIcon)))
        LoadStockCursor(CURSOR_ACTUAL);
    m_lLeft = record.lLeft;
    m_lTop = record.lTop;
    m_lRight = record.lRight;
    m_lBottom = record.lBottom;
    ValidateCoordinates();
    m_lRgnWidth = m_lRight - m_lLeft;
    m_lRgnHeight = m_lBottom - m_lTop;
    SetRect(&m_rcVisibleWnd, m_lLeftWnd, m_lTopWnd, m_lLeftWnd + m_lSourceWidth, m_lTopWnd + m_lSourceHeight);
    InitializeBitmapHeader();
    return S_OK;
}

HRESULT CScrCapPin::ExportSettings(LPCSTR pszFileName, LPCSTR pszSection)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cSharedLock);
        WritePrivateProfileStringA(pszSection, NULL, NULL, pszFileName);
        const struct
        {
            const char* name;
            LONG value;
        } values[] = {
            {"WndHandle", m_lWndHandle},
            {"Left", m_lLeft},
            {"Top", m_lTop},
            {"Right", m_lRight},
            {"Bottom", m_lBottom},
            {"NotifyCallback", m_NotifyCallback},
            {"SourceWidth", m_lSourceWidth},
            {"SourceHeight", m_lSourceHeight},
            {"EnableRgn", static_cast<LONG>(Flag01(m_bEnableRgn))},
            {"ShowCursor", static_cast<LONG>(Flag01(m_bShowCursor))},
            {"ShowPanWindow", static_cast<LONG>(Flag01(m_bShowPanWindow))},
            {"ShowCrossLines", static_cast<LONG>(Flag01(m_bShowCrossLines))},
            {"ShowXYPosInfo", static_cast<LONG>(Flag01(m_bShowXYPosInfo))},
            {"ShowWHInfo", static_cast<LONG>(Flag01(m_bShowWHInfo))},
            {"TrackWindow", static_cast<LONG>(Flag01(m_bTrackWindow))},
            {"FillColor", static_cast<LONG>(m_crFillColor)},
            {"FrameRate", 0}, // written as a decimal fraction
            {"CaptSource", m_CaptSource},
            {"CursorIcon", m_CursorIcon},
            {"OnSourceClose", m_OnSourceClose},
            {"OnSourceMinimize", m_OnSourceMinimize},
            {"OnSourceAreaChange", m_OnSourceAreaChange},
            {"WndCapOption", m_WndCapOption},
        };
        char text[64];
        for (const auto& v : values)
        {
            if (strcmp(v.name, "FrameRate") == 0)
                snprintf(text, sizeof text, "%f", static_cast<double>(m_fFrameRate));
            else
                snprintf(text, sizeof text, "%ld", static_cast<long>(v.value));
            if (!WritePrivateProfileStringA(pszSection, v.name, text, pszFileName))
                return E_FAIL;
        }
        return S_OK;
    });
}

namespace {

// One INI key and how its text reaches the matching setter.
struct ImportKey
{
    const char* name;
    void (*apply)(ITorvex* pTorvex, const char* text);
};

VARIANT_BOOL TextFlag(const char* text)
{
    return FlagToVariant(atol(text));
}

const ImportKey kImportKeys[] = {
    {"WndHandle", [](ITorvex* t, const char* v) { t->put_SourceWindowHandle(atol(v)); }},
    {"Left", [](ITorvex* t, const char* v) { t->put_RegionLeft(atol(v)); }},
    {"Top", [](ITorvex* t, const char* v) { t->put_RegionTop(atol(v)); }},
    {"Right", [](ITorvex* t, const char* v) { t->put_RegionRight(atol(v)); }},
    {"Bottom", [](ITorvex* t, const char* v) { t->put_RegionBottom(atol(v)); }},
    {"NotifyCallback", [](ITorvex* t, const char* v) { t->put_NotifyCallback(atol(v)); }},
    {"EnableRgn", [](ITorvex* t, const char* v) { t->put_EnableRegion(TextFlag(v)); }},
    {"ShowCursor", [](ITorvex* t, const char* v) { t->put_ShowCursor(TextFlag(v)); }},
    {"ShowPanWindow", [](ITorvex* t, const char* v) { t->put_ShowPanWindow(TextFlag(v)); }},
    {"ShowCrossLines", [](ITorvex* t, const char* v) { t->put_ShowCrossLines(TextFlag(v)); }},
    {"ShowXYPosInfo", [](ITorvex* t, const char* v) { t->put_ShowXYPosInfo(TextFlag(v)); }},
    {"ShowWHInfo", [](ITorvex* t, const char* v) { t->put_ShowWHInfo(TextFlag(v)); }},
    {"TrackWindow", [](ITorvex* t, const char* v) { t->put_TrackWindow(TextFlag(v)); }},
    {"FillColor", [](ITorvex* t, const char* v) { t->put_FillColor(atol(v)); }},
    {"FrameRate", [](ITorvex* t, const char* v) { t->put_CaptureFrameRate(static_cast<float>(atof(v))); }},
    {"CaptSource",
     [](ITorvex* t, const char* v) { t->put_CaptureSource(static_cast<CaptureSourceConstants>(atol(v))); }},
    {"CursorIcon", [](ITorvex* t, const char* v) { t->put_CursorIcon(static_cast<CursorIconConstants>(atol(v))); }},
    {"OnSourceClose",
     [](ITorvex* t, const char* v) { t->put_OnSourceClose(static_cast<SourceCloseConstants>(atol(v))); }},
    {"OnSourceMinimize",
     [](ITorvex* t, const char* v) { t->put_OnSourceMinimize(static_cast<SourceMinimizeConstants>(atol(v))); }},
    {"OnSourceAreaChange",
     [](ITorvex* t, const char* v) { t->put_OnSourceAreaChange(static_cast<SourceAreaChangeConstants>(atol(v))); }},
    {"WndCapOption",
     [](ITorvex* t, const char* v) { t->put_WindowCaptureOption(static_cast<WindowCaptureOptionConstants>(atol(v))); }},
};

} // namespace

HRESULT CScrCapPin::ImportSettings(LPCSTR pszFileName, LPCSTR pszSection)
{
    return GuardedCall([&]() -> HRESULT {
        // A missing key reads as "Error", which converts to 0; an empty value ends the import.
        for (const ImportKey& key : kImportKeys)
        {
            char text[80];
            GetPrivateProfileStringA(pszSection, key.name, "Error", text, sizeof text, pszFileName);
            if (text[0] == '\0')
                return E_FAIL;
            key.apply(this, text);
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
        SCRCAP_SETTINGS_BLOCK block = {};
        block.m_lWndHandle = m_lWndHandle;
        block.m_lLeft = m_lLeft;
        block.m_lTop = m_lTop;
        block.m_lRight = m_lRight;
        block.m_lBottom = m_lBottom;
        block.m_NotifyCallback = m_NotifyCallback;
        block.m_lSourceWidth = m_lSourceWidth;
        block.m_lSourceHeight = m_lSourceHeight;
        block.m_bEnableRgn = Flag01(m_bEnableRgn);
        block.m_bShowCursor = Flag01(m_bShowCursor);
        block.m_bShowPanWindow = Flag01(m_bShowPanWindow);
        block.m_bShowCrossLines = Flag01(m_bShowCrossLines);
        block.m_bShowXYPosInfo = Flag01(m_bShowXYPosInfo);
        block.m_bShowWHInfo = Flag01(m_bShowWHInfo);
        block.m_bTrackWindow = Flag01(m_bTrackWindow);
        block.m_crFillColor = m_crFillColor;
        block.m_fFrameRate = m_fFrameRate;
        block.m_CaptSource = m_CaptSource;
        block.m_CursorIcon = m_CursorIcon;
        block.m_OnSourceClose = m_OnSourceClose;
        block.m_OnSourceMinimize = m_OnSourceMinimize;
        block.m_OnSourceAreaChange = m_OnSourceAreaChange;
        block.m_WndCapOption = m_WndCapOption;
        memcpy(pMem, &block, sizeof block);
        return S_OK;
    });
}

HRESULT CScrCapPin::LoadFromMemory(const BYTE* pMem)
{
    if (pMem == NULL || IsBadReadPtr(pMem, sizeof(SCRCAP_SETTINGS_BLOCK)))
        return E_POINTER;
    SCRCAP_SETTINGS_BLOCK b;
    memcpy(&b, pMem, sizeof b);
    ChangeSettings(VARIANT_TRUE);
    const HRESULT hr = GuardedCall([&]() -> HRESULT {
        // The lock covers the puts only: the closing ChangeSettings may stop the graph, which
        // waits for the streaming thread, which takes this lock for every frame.
        CAutoLock lock(&m_cSharedLock);
        put_SourceWindowHandle(b.m_lWndHandle);
        put_RegionLeft(b.m_lLeft);
        put_RegionTop(b.m_lTop);
        put_RegionRight(b.m_lRight);
        put_RegionBottom(b.m_lBottom);
        put_NotifyCallback(b.m_NotifyCallback);
        put_EnableRegion(FlagToVariant(b.m_bEnableRgn));
        put_ShowCursor(FlagToVariant(b.m_bShowCursor));
        put_ShowPanWindow(FlagToVariant(b.m_bShowPanWindow));
        put_ShowCrossLines(FlagToVariant(b.m_bShowCrossLines));
        put_ShowXYPosInfo(FlagToVariant(b.m_bShowXYPosInfo));
        put_ShowWHInfo(FlagToVariant(b.m_bShowWHInfo));
        put_TrackWindow(FlagToVariant(b.m_bTrackWindow));
        put_FillColor(static_cast<long>(b.m_crFillColor));
        put_CaptureFrameRate(b.m_fFrameRate);
        put_CaptureSource(b.m_CaptSource);
        put_CursorIcon(b.m_CursorIcon);
        put_OnSourceClose(b.m_OnSourceClose);
        put_OnSourceMinimize(b.m_OnSourceMinimize);
        put_OnSourceAreaChange(b.m_OnSourceAreaChange);
        put_WindowCaptureOption(b.m_WndCapOption);
        return S_OK;
    });
    ChangeSettings(VARIANT_FALSE);
    return hr;
}
